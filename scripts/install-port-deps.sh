#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Installs the Debian packages the Windows and browser builds and their tests need, when
# missing, and enables Debian's source archive so SDL2 can be built from its source package.
set -euo pipefail

packages=(
  cmake make dpkg-dev xz-utils g++-mingw-w64-x86-64 binutils-mingw-w64-x86-64 wine wine64
  googletest xvfb xdotool x11-apps imagemagick python3 emscripten chromium nodejs
)

if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
  as_root=(sudo)
else
  as_root=(false)
fi

# apt-get source needs deb-src lines for bookworm; add them once, beside the binary ones.
sources=/etc/apt/sources.list.d/tapix-deb-src.sources
need_update=0
if ! grep -rqsE '^(deb-src|Types:.*deb-src)' /etc/apt/sources.list /etc/apt/sources.list.d/; then
  if [ "${as_root[*]}" = false ]; then
    echo "tapix: please enable deb-src for Debian bookworm (apt-get source libsdl2 needs it)" >&2
    exit 1
  fi
  printf '%s\n' 'Types: deb-src' 'URIs: http://deb.debian.org/debian' \
    'Suites: bookworm bookworm-updates' 'Components: main' \
    'Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg' |
    "${as_root[@]}" tee "$sources" >/dev/null
  need_update=1
fi

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' \
    || missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ] && [ "${as_root[*]}" = false ]; then
  echo "tapix: please install these Debian packages: ${missing[*]}" >&2
  echo "  sudo apt-get install ${missing[*]}" >&2
  exit 1
fi
if [ ${#missing[@]} -gt 0 ] || [ $need_update -eq 1 ]; then
  "${as_root[@]}" apt-get -o DPkg::Lock::Timeout=600 update -qq
fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends \
    "${missing[@]}"
fi

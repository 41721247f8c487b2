#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Tapix need, when missing.
set -euo pipefail

packages=(
  build-essential cmake pkg-config libsdl2-dev libx11-dev libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-dev xvfb xdotool x11-apps imagemagick pasmo python3
  libsdl2-image-dev libspectrum-dev fuse-emulator-utils
)

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' \
    || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  apt_get=(apt-get)
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
  apt_get=(sudo apt-get)
else
  echo "tapix: please install these Debian packages: ${missing[*]}" >&2
  echo "  sudo apt-get install ${missing[*]}" >&2
  exit 1
fi

echo "Installing: ${missing[*]}"
"${apt_get[@]}" update -qq
DEBIAN_FRONTEND=noninteractive "${apt_get[@]}" install -y -qq --no-install-recommends "${missing[@]}"

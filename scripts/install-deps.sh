#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Installs the Debian packages of the named sets, when missing:
#   install-deps.sh [SET]...   (no set: every set)
# build: compiling anything; run: building and running the program; bench: the benchmarks;
# fuzz: the fuzz targets; test: everything the test command (scripts/test.sh) needs.
set -euo pipefail

# One package a line: the set it belongs to, then the package.
package_list='
build build-essential
build cmake
build pkg-config
build libsdl2-image-dev
build libspectrum-dev
build libbz2-dev
run   libsdl2-dev
run   libxext-dev
run   libxrender-dev
bench libbenchmark-dev
fuzz  clang
fuzz  libclang-rt-dev
test  clang-format
test  libgtest-dev
test  libgmock-dev
test  libx11-dev
test  xvfb
test  xdotool
test  x11-xkb-utils
test  x11-xserver-utils
test  x11-apps
test  imagemagick
test  pasmo
test  z80asm
test  libz80ex-dev
test  fuse-emulator-utils
test  zmakebas
test  python3
test  python3-xlib
run   libpng-dev
test  dpkg-dev
test  lintian
test  debhelper
test  devscripts
test  fakeroot
test  desktop-file-utils
test  appstream
test  shared-mime-info
test  libglib2.0-bin
test  xdg-utils
test  librsvg2-bin
test  x11-utils
test  openbox
test  strace
'

# The sets each set takes in as well.
declare -A takes_in=(
  [build]=""
  [run]="build"
  [bench]="run"
  [fuzz]="build"
  [test]="run bench fuzz"
)

declare -A wanted=()
want() {
  if [ -z "${takes_in[$1]+set}" ]; then
    echo "install-deps: no package set '$1' (sets: ${!takes_in[*]})" >&2
    exit 2
  fi
  [ -n "${wanted[$1]+set}" ] && return
  wanted[$1]=1
  local other
  for other in ${takes_in[$1]}; do
    want "$other"
  done
}
if [ $# -eq 0 ]; then
  set -- "${!takes_in[@]}"
fi
for set_name in "$@"; do
  want "$set_name"
done

missing=()
while read -r set_name package; do
  [ -n "$package" ] && [ -n "${wanted[$set_name]+set}" ] || continue
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' \
    || missing+=("$package")
done <<<"$package_list"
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
# Another apt (a boot-time upgrade, a second set-up) may hold the lock for a while: wait.
apt_get+=(-o DPkg::Lock::Timeout=600)
"${apt_get[@]}" update -qq
DEBIAN_FRONTEND=noninteractive "${apt_get[@]}" install -y -qq --no-install-recommends "${missing[@]}"

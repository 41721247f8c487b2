#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Builds the Debian package from the build folder, unpacks it into a scratch root and runs
# the installed programs from there.
# build_package.sh BUILD-FOLDER OUTPUT-FOLDER VERSION PROGRAM...
set -euo pipefail
build=$1
out=$2
version=$3
shift 3

rm -rf "$out"
mkdir -p "$out"
if ! cpack --config "$build/CPackConfig.cmake" -G DEB -B "$out/cpack" >"$out/cpack.log" 2>&1; then
  cat "$out/cpack.log" >&2
  exit 1
fi
debs=("$out"/cpack/*.deb)
if [ ${#debs[@]} -ne 1 ]; then
  echo "expected one package, found: ${debs[*]}" >&2
  exit 1
fi
cp "${debs[0]}" "$out/tapix.deb"
echo "package: $(basename "${debs[0]}"), $(stat -c %s "$out/tapix.deb") bytes," \
  "$(dpkg-deb -f "$out/tapix.deb" Installed-Size) KiB installed"

# The dependencies are computed from the programs' libraries: the editor loads libspectrum
# and SDL2_image only when a file needs them, so those two come from tapix-convert's.
depends=$(dpkg-deb -f "$out/tapix.deb" Depends)
echo "depends: $depends"
names=" $(sed -E 's/ \([^)]*\)//g; s/,//g' <<<"$depends") "
for library in libc6 libsdl2-2.0-0 libstdc++6 libspectrum8 libsdl2-image-2.0-0; do
  if [[ "$names" != *" $library "* ]]; then
    echo "the package does not depend on $library" >&2
    exit 1
  fi
done

dpkg -x "$out/tapix.deb" "$out/root"

# Run without a display: the answers must not need one.
run() {
  env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 "$@"
}
for program in "$@"; do
  installed="$out/root/usr/bin/$program"
  if [ ! -x "$installed" ]; then
    echo "the package has no usr/bin/$program" >&2
    exit 1
  fi
  case $program in
    tapix)
      shown=$(run "$installed" --version)
      shown=${shown%%$'\n'*}
      if [ "$shown" != "tapix $version" ]; then
        echo "installed tapix --version: '$shown', expected 'tapix $version'" >&2
        exit 1
      fi
      ;;
    *)
      shown=$(run "$installed" --help)
      if [ -z "$shown" ]; then
        echo "installed $program --help printed nothing" >&2
        exit 1
      fi
      ;;
  esac
  echo "$program: $(head -n 1 <<<"$shown")"
done

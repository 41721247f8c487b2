# SPDX-License-Identifier: GPL-2.0-or-later
# Sourced by the port builds: SDL2's Debian source package, fetched and unpacked once into
# the sources cache, outside the source tree (TAPIX_CACHE, by default ~/.cache/tapix).
sdl_version=2.26.5
port_sources=${TAPIX_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tapix}/sources

# fetch_sdl_source CACHE: prints the unpacked source folder.
fetch_sdl_source() {
  local cache=$1
  local folder=$cache/libsdl2-$sdl_version+dfsg
  if [ ! -f "$folder/CMakeLists.txt" ]; then
    mkdir -p "$cache"
    # apt-get source also applies Debian's patches; the _apt user cannot write here.
    (cd "$cache" && apt-get source -qq "libsdl2=$sdl_version+dfsg-1" >/dev/null 2>&1) || {
      echo "tapix: apt-get source libsdl2=$sdl_version+dfsg-1 failed" >&2
      return 1
    }
  fi
  echo "$folder"
}

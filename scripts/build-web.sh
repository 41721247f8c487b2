#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Builds Tapix as a web page with Debian's emscripten: SDL2 compiled straight from
# Debian's source package (no configure step; once, kept in build-web/), then
# build-web/index.html, tapix.js and tapix.wasm, which any static file server can serve.
#   build-web.sh [extra CMake arguments]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$root/build-web
jobs=${TAPIX_JOBS:-$(nproc)}

"$root/scripts/install-port-deps.sh"
source "$root/scripts/sdl-source.sh"
sdl_source=$(fetch_sdl_source "$port_sources")
mkdir -p "$build"
# Debian's emscripten finds its JavaScript modules (acorn) where Debian's nodejs keeps them.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

# SDL2 as its emscripten configuration header has it, without threads.
sdl_prefix=$build/sdl2
if [ ! -f "$sdl_prefix/lib/libSDL2.a" ]; then
  objects=$build/sdl2-objects
  mkdir -p "$objects" "$sdl_prefix/lib" "$sdl_prefix/include"
  folders=(
    . atomic audio audio/disk audio/dummy audio/emscripten cpuinfo events file
    filesystem/emscripten haptic haptic/dummy joystick joystick/emscripten libm loadso/dlopen
    locale locale/emscripten misc misc/emscripten power power/emscripten render
    render/software sensor sensor/dummy stdlib thread thread/generic timer timer/unix
    video video/emscripten video/yuv2rgb
  )
  sources=()
  for folder in "${folders[@]}"; do
    sources+=("$sdl_source"/src/"$folder"/*.c)
  done
  printf '%s\n' "${sources[@]}" |
    xargs -P "$jobs" -I{} sh -c 'emcc -O2 -c "$1" -o "$2/$(echo "$1" | sed "s|.*/src/||; s|^\./||; s|/|_|g").o" \
      -I"$3/include" -I"$3/src" -Wno-deprecated-declarations' \
      _ {} "$objects" "$sdl_source"
  emar rcs "$sdl_prefix/lib/libSDL2.a" "$objects"/*.o
  mkdir -p "$sdl_prefix/include/SDL2"
  cp "$sdl_source"/include/*.h "$sdl_prefix/include/SDL2/"
  mkdir -p "$sdl_prefix/lib/cmake/SDL2"
  cat >"$sdl_prefix/lib/cmake/SDL2/SDL2Config.cmake" <<CONFIG
add_library(SDL2::SDL2 STATIC IMPORTED)
set_target_properties(SDL2::SDL2 PROPERTIES
  IMPORTED_LOCATION "$sdl_prefix/lib/libSDL2.a"
  INTERFACE_INCLUDE_DIRECTORIES "$sdl_prefix/include/SDL2")
CONFIG
fi

# The codecs' SDL2_image and libspectrum, built from source; pkg-config sees only them.
"$root/scripts/build-port-codecs.sh" web "$build" "$sdl_prefix"
export PKG_CONFIG_LIBDIR=$build/codecs/lib/pkgconfig PKG_CONFIG_PATH=

emcmake cmake -S "$root" -B "$build/tapix" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_PREFIX_PATH="$sdl_prefix" -DCMAKE_FIND_ROOT_PATH="$sdl_prefix;$build/codecs" -DSDL2_DIR="$sdl_prefix/lib/cmake/SDL2" \
  -DTAPIX_WERROR=ON -DTAPIX_TESTS=OFF -DTAPIX_BENCH=OFF "$@"
cmake --build "$build/tapix" -j "$jobs" --target tapix
cp "$build/tapix/index.html" "$build/tapix/tapix.js" "$build/tapix/tapix.wasm" "$build/"

#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Cross-builds Tapix for 64-bit Windows: SDL2 from Debian's source package (static, once,
# kept in build-windows/), googletest, then build-windows/tapix.exe and the tests.
#   build-windows.sh [extra CMake arguments]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$root/build-windows
jobs=${TAPIX_JOBS:-$(nproc)}
toolchain=$root/cmake/mingw-w64-x86_64.cmake

"$root/scripts/install-port-deps.sh"
source "$root/scripts/sdl-source.sh"
sdl_source=$(fetch_sdl_source "$port_sources")
mkdir -p "$build"

# SDL2: only what a window, a keyboard and a mouse need.
sdl_prefix=$build/sdl2
if [ ! -f "$sdl_prefix/lib/libSDL2.a" ]; then
  cmake -S "$sdl_source" -B "$build/sdl2-build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$sdl_prefix" \
    -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=ON \
    -DSDL_AUDIO=OFF -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_HIDAPI=OFF -DSDL_SENSOR=OFF \
    -DSDL_POWER=OFF -DSDL_RENDER=OFF -DSDL_FILESYSTEM=OFF -DSDL_LOCALE=OFF -DSDL_MISC=OFF \
    -DSDL_DIRECTX=OFF -DSDL_RENDER_D3D=OFF -DSDL_OPENGL=OFF -DSDL_OPENGLES=OFF -DSDL_VULKAN=OFF \
    -DSDL_WASAPI=OFF -DSDL_XINPUT=OFF >"$build/sdl2-configure.log"
  cmake --build "$build/sdl2-build" -j "$jobs" >"$build/sdl2-build.log"
  cmake --install "$build/sdl2-build" >/dev/null
  rm -rf "$build/sdl2-build"
fi

# googletest from Debian's source, for the tests under Wine.
gtest_prefix=$build/googletest
if [ ! -f "$gtest_prefix/lib/libgtest.a" ]; then
  cmake -S /usr/src/googletest -B "$build/googletest-build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$gtest_prefix" -Dgtest_disable_pthreads=OFF \
    >"$build/googletest-configure.log"
  cmake --build "$build/googletest-build" -j "$jobs" >"$build/googletest-build.log"
  cmake --install "$build/googletest-build" >/dev/null
  rm -rf "$build/googletest-build"
fi

# The program's icon, drawn by the desktop's own tool built for this machine.
icon=$build/tapix.ico
if [ ! -f "$icon" ]; then
  "$root/scripts/install-deps.sh" run
  cmake -S "$root" -B "$build/icon-build" -DTAPIX_TESTS=OFF -DTAPIX_BENCH=OFF >/dev/null
  cmake --build "$build/icon-build" --target make_icons -j "$jobs" >/dev/null
  "$build/icon-build/packaging/make_icons" "$build/icon-build/hicolor"
  convert "$build/icon-build/hicolor/16x16/apps/tapix.png" \
    "$build/icon-build/hicolor/32x32/apps/tapix.png" \
    "$build/icon-build/hicolor/48x48/apps/tapix.png" \
    "$build/icon-build/hicolor/256x256/apps/tapix.png" "$icon"
  rm -rf "$build/icon-build"
fi

# The codecs' SDL2_image and libspectrum, built from source; pkg-config sees only them.
"$root/scripts/build-port-codecs.sh" windows "$build" "$sdl_prefix"
export PKG_CONFIG_LIBDIR=$build/codecs/lib/pkgconfig PKG_CONFIG_PATH=

# Optimised as the Linux build is, without its debugging information, which would make the
# build folder several times larger.
cmake -S "$root" -B "$build/tapix" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DCMAKE_PREFIX_PATH="$sdl_prefix;$gtest_prefix" \
  -DTAPIX_MINGW_ROOTS="$sdl_prefix;$build/codecs" -DTAPIX_ICON="$icon" -DTAPIX_WERROR=ON \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" -DTAPIX_BENCH=OFF "$@"
cmake --build "$build/tapix" -j "$jobs"
for program in tapix tapix-convert; do
  x86_64-w64-mingw32-strip -o "$build/$program.exe" "$build/tapix/$program.exe"
done

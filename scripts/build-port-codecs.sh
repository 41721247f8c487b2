#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Builds the codecs' libraries for a port from Debian's source packages, once, kept in the
# port's build folder (the sources fetched once into the cache beside SDL's): SDL2_image
# with only its built-in PNG, JPEG and BMP readers (stb) and PNG writer (miniz),
# zlib, libspectrum with its own GLib replacement and zlib (for gzip-packed snapshots and
# tapes and SZX snapshots with compressed memory) but no other optional library, and
# libbz2 for the codecs' own unpacking. SDL2_image and libspectrum get a pkg-config file in
# PREFIX/lib/pkgconfig.
#   build-port-codecs.sh windows|web BUILD_FOLDER SDL_PREFIX
set -euo pipefail
port=$1
build=$2
sdl_prefix=$3
prefix=$build/codecs
cache=${TAPIX_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tapix}/sources
jobs=${TAPIX_JOBS:-$(nproc)}
image_version=2.6.3
spectrum_version=1.5.0
bzip2_version=1.0.8
zlib_version=1.2.13.dfsg

if [ -f "$prefix/lib/pkgconfig/SDL2_image.pc" ] && [ -f "$prefix/lib/pkgconfig/libspectrum.pc" ] &&
  [ -f "$prefix/lib/libbz2.a" ] && [ -f "$prefix/lib/libz.a" ]; then
  exit 0
fi

# Only the upstream sources are needed; Debian's changes concern its own packaging.
# fetch_orig PACKAGE VERSION TARBALL FOLDER
fetch_orig() {
  local package=$1 version=$2 tarball=$3 folder=$4
  if [ ! -d "$cache/$folder" ]; then
    mkdir -p "$cache"
    if [ ! -f "$cache/$tarball" ]; then
      (cd "$cache" && apt-get source -qq --download-only "$package=$version" >/dev/null 2>&1) || true
    fi
    if [ ! -f "$cache/$tarball" ]; then
      echo "tapix: apt-get source $package=$version brought no $tarball" >&2
      exit 1
    fi
    tar xf "$cache/$tarball" -C "$cache"
  fi
}
fetch_orig libsdl2-image "$image_version+dfsg-1" "libsdl2-image_$image_version+dfsg.orig.tar.gz" \
  "SDL2_image-$image_version"
fetch_orig libspectrum "$spectrum_version-4" "libspectrum_$spectrum_version.orig.tar.gz" \
  "libspectrum-$spectrum_version"
fetch_orig bzip2 "$bzip2_version-5" "bzip2_$bzip2_version.orig.tar.gz" "bzip2-$bzip2_version"
fetch_orig zlib "1:$zlib_version-1" "zlib_$zlib_version.orig.tar.bz2" "zlib-$zlib_version"
image_source=$cache/SDL2_image-$image_version
spectrum_source=$cache/libspectrum-$spectrum_version

case $port in
windows)
  cc=x86_64-w64-mingw32-gcc
  ar=x86_64-w64-mingw32-ar
  host=x86_64-w64-mingw32
  configure=()
  make=(make)
  sdl_libs="-L$sdl_prefix/lib -lSDL2 -lm -luser32 -lgdi32 -lwinmm -limm32 -lole32 -loleaut32 -lversion -luuid -ladvapi32 -lsetupapi -lshell32"
  ;;
web)
  export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
  cc=emcc
  ar=emar
  # config.sub knows no emscripten; any host unlike the build machine makes it cross.
  host=x86_64-pc-none
  configure=(emconfigure)
  make=(emmake make)
  sdl_libs="-L$sdl_prefix/lib -lSDL2"
  ;;
*)
  echo "usage: build-port-codecs.sh windows|web BUILD_FOLDER SDL_PREFIX" >&2
  exit 2
  ;;
esac
mkdir -p "$prefix/lib/pkgconfig" "$prefix/include/SDL2"

# SDL2_image: every IMG_*.c (those of formats left out compile to stubs IMG.c still names).
objects=$build/sdl2_image-objects
mkdir -p "$objects"
for file in "$image_source"/IMG*.c; do
  case $file in */IMG_WIC.c) continue ;; esac
  echo "$file"
done | xargs -P "$jobs" -I{} sh -c '"$1" -O2 -c "$2" -o "$3/$(basename "$2" .c).o" \
  -I"$4/include/SDL2" -DLOAD_PNG -DLOAD_JPG -DLOAD_BMP -DUSE_STBIMAGE \
  -DSDL_IMAGE_SAVE_PNG=1 -DSDL_IMAGE_SAVE_JPG=0 -w' _ "$cc" {} "$objects" "$sdl_prefix"
rm -f "$prefix/lib/libSDL2_image.a"
"$ar" rcs "$prefix/lib/libSDL2_image.a" "$objects"/*.o
cp "$image_source/SDL_image.h" "$prefix/include/SDL2/"
cat >"$prefix/lib/pkgconfig/SDL2_image.pc" <<PC
Name: SDL2_image
Description: SDL2_image $image_version with its built-in PNG, JPEG and BMP support
Version: $image_version
Cflags: -I$prefix/include/SDL2 -I$sdl_prefix/include/SDL2
Libs: -L$prefix/lib -lSDL2_image $sdl_libs
PC

# zlib, for libspectrum: its library sources without the gz* file functions, which
# libspectrum does not use.
zlib_source=$cache/zlib-$zlib_version
objects=$build/zlib-objects
mkdir -p "$objects" "$prefix/include"
for file in adler32 compress crc32 deflate infback inffast inflate inftrees trees uncompr zutil; do
  echo "$file"
done | xargs -P "$jobs" -I{} sh -c '"$1" -O2 -c "$2/$3.c" -o "$4/$3.o" -w' _ "$cc" "$zlib_source" {} "$objects"
rm -f "$prefix/lib/libz.a"
"$ar" rcs "$prefix/lib/libz.a" "$objects"/*.o
cp "$zlib_source/zlib.h" "$zlib_source/zconf.h" "$prefix/include/"

# libspectrum, configured as a cross build with that zlib and without bzip2, libgcrypt or
# audiofile. A build folder configured otherwise before starts again. Its messages name
# its source files, as the system's library names them, not the folder they were built in.
spectrum_build=$build/libspectrum-build
rm -rf "$spectrum_build"
mkdir -p "$spectrum_build"
(cd "$spectrum_build" &&
  "${configure[@]}" "$spectrum_source/configure" --host="$host" --build=x86_64-pc-linux-gnu \
    --prefix="$prefix" --disable-shared --enable-static --with-fake-glib --with-zlib \
    --without-libgcrypt --without-bzip2 --without-libaudiofile \
    CPPFLAGS="-I$prefix/include" LDFLAGS="-L$prefix/lib" \
    CFLAGS="-O2 -ffile-prefix-map=$spectrum_source/=" >configure.log 2>&1 &&
  grep -q '^zlib support: yes' configure.log &&
  "${make[@]}" -j "$jobs" >make.log 2>&1 && make install >install.log 2>&1) || {
  echo "tapix: libspectrum did not build for $port; see $spectrum_build/*.log" >&2
  exit 1
}
# The static library's own needs: its .pc names only -lspectrum.
sed -i 's|^Libs: .*|& -lz|' "$prefix/lib/pkgconfig/libspectrum.pc"
if [ "$port" = windows ]; then
  # The header marks every function dllimport unless it builds the library; linked
  # statically, the program must refer to them directly.
  sed -i 's|^Cflags: .*|& -DLIBSPECTRUM_EXPORTS|' "$prefix/lib/pkgconfig/libspectrum.pc"
fi

# libbz2, for the codecs' own unpacking of packed snapshots and tapes: its library sources
# only, without the programs.
bzip2_source=$cache/bzip2-$bzip2_version
objects=$build/bzip2-objects
mkdir -p "$objects" "$prefix/include"
for file in blocksort huffman crctable randtable compress decompress bzlib; do
  echo "$file"
done | xargs -P "$jobs" -I{} sh -c '"$1" -O2 -c "$2/$3.c" -o "$4/$3.o" -DBZ_EXPORT -w' _ "$cc" "$bzip2_source" {} "$objects"
rm -f "$prefix/lib/libbz2.a"
"$ar" rcs "$prefix/lib/libbz2.a" "$objects"/*.o
cp "$bzip2_source/bzlib.h" "$prefix/include/"

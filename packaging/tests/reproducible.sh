#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Builds the CPack package a second time, from the same source in another build folder,
# and compares it byte for byte with the first.
#   reproducible.sh SOURCE-TREE FIRST-PACKAGE OUTPUT-FOLDER BUILD-TYPE
set -euo pipefail
source=$1
first=$2
out=$3
build_type=$4

rm -rf "$out"
mkdir -p "$out"
jobs=${TAPIX_JOBS:-$(nproc)}
build=$out/elsewhere/build
if ! { cmake -S "$source" -B "$build" -DCMAKE_BUILD_TYPE="$build_type" -DTAPIX_TESTS=OFF \
         -DTAPIX_BENCH=OFF &&
       cmake --build "$build" -j "$jobs" &&
       cpack --config "$build/CPackConfig.cmake" -G DEB -B "$out/cpack"; } >"$out/build.log" 2>&1; then
  tail -n 40 "$out/build.log" >&2
  exit 1
fi
second=("$out"/cpack/*.deb)
if ! cmp "$first" "${second[0]}"; then
  echo "the second build's package differs from the first:" >&2
  for deb in "$first" "${second[0]}"; do
    echo "== $deb" >&2
    dpkg-deb -c "$deb" | sort -k6 | head -n 50 >&2
  done
  exit 1
fi
echo "two builds, one package: $(basename "${second[0]}"), $(stat -c %s "$first") bytes, sha256 $(sha256sum "$first" | cut -c1-16)"

#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Builds the Debian packages from a clean copy of the source tree, as a packager would
# (dpkg-buildpackage -us -uc -b), and checks them with lintian.
#   build_source_package.sh SOURCE-TREE OUTPUT-FOLDER
set -euo pipefail
source=$1
out=$2
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

rm -rf "$out"
mkdir -p "$out/tapix"
# The files of the source, without any build folder.
if git -C "$source" rev-parse --show-toplevel >/dev/null 2>&1; then
  (cd "$source" && git ls-files -z --cached --others --exclude-standard) |
    (cd "$source" && xargs -0 cp --parents -t "$out/tapix" 2>/dev/null || true)
else
  tar -C "$source" --exclude='./build*' -cf - . | tar -C "$out/tapix" -xf -
fi

jobs=${TAPIX_JOBS:-$(nproc)}
if ! (cd "$out/tapix" && DEB_BUILD_OPTIONS="parallel=$jobs" dpkg-buildpackage -us -uc -b) \
    >"$out/dpkg-buildpackage.log" 2>&1; then
  tail -n 60 "$out/dpkg-buildpackage.log" >&2
  echo "dpkg-buildpackage failed; full log: $out/dpkg-buildpackage.log" >&2
  exit 1
fi
for deb in "$out"/*.deb; do
  echo "$(basename "$deb"): $(stat -c %s "$deb") bytes"
done
"$here/lintian_silent.sh" "$out"/*.changes

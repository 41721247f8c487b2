#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Builds Tapix and runs every test: the plain build with warnings as errors (unit,
# whole-program, soak and end-to-end tests in a virtual X server), the fuzz targets for a
# bounded time, then the unit, whole-program and soak tests again under
# AddressSanitizer and UndefinedBehaviorSanitizer, and last the Windows and browser ports.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
jobs=${TAPIX_JOBS:-$(nproc)}

"$root/scripts/install-deps.sh" test

cmake -S "$root" -B "$root/build" -DTAPIX_WERROR=ON
cmake --build "$root/build" -j "$jobs"
ctest --test-dir "$root/build" --output-on-failure -j "$jobs"

# The fuzz targets, for a bounded time each on their committed seeds.
"$root/scripts/fuzz.sh"

cmake -S "$root" -B "$root/build-sanitize" -DTAPIX_WERROR=ON -DTAPIX_SANITIZE=ON -DTAPIX_BENCH=OFF
cmake --build "$root/build-sanitize" -j "$jobs"
ctest --test-dir "$root/build-sanitize" --output-on-failure -j "$jobs" -LE e2e

# The Windows build under Wine and the web page in headless chromium.
"$root/scripts/test-ports.sh"

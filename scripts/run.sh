#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Builds Tapix (in build-run, the program alone) and runs it in the current directory:
#   run.sh [file.scr [ticker.txt]]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

"$root/scripts/install-deps.sh" run
cmake -S "$root" -B "$root/build-run" -DTAPIX_TESTS=OFF -DTAPIX_BENCH=OFF >/dev/null
cmake --build "$root/build-run" --target tapix -j "$(nproc)"
exec "$root/build-run/tapix" "$@"

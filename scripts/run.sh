#!/usr/bin/env bash
# Builds Tapix and runs it in the current directory: run.sh [file.scr [ticker.txt]]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build" >/dev/null
cmake --build "$root/build" --target tapix -j "$(nproc)"
exec "$root/build/tapix" "$@"

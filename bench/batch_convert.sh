#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# tapix-convert's batch mode against its floor: 1,000 screens to PNG one at a time
# (--jobs 1) and on every core, beside the one-at-a-time time divided by the cores, which
# no parallel run can beat. Ends with status 1 when the parallel run takes more than three
# times that floor. The files go to a memory file system (/dev/shm where there is one, or
# TMPDIR) so that the disk's flushing of each finished file, which no core count speeds
# up, stays out of the figure.
#   bench/batch_convert.sh [BUILD]   (default build)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$root/build}
convert="$build/tapix-convert"
count=1000
cores=$(nproc)

if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ]; then TMPDIR=/dev/shm; fi
work=$(mktemp -d -p "${TMPDIR:-/tmp}")
trap 'rm -rf "$work"' EXIT
mkdir "$work/in" "$work/one" "$work/all"
python3 - "$work/in" "$count" <<'PY'
import os, random, sys
folder, count = sys.argv[1], int(sys.argv[2])
random.seed(1000)
for i in range(count):
    # A picture-like screen: runs of bytes, not noise, so that PNG has work of its kind.
    data = bytearray()
    while len(data) < 6912:
        data += bytes([random.randrange(256)]) * random.randrange(1, 40)
    with open(os.path.join(folder, "s%04d.scr" % i), "wb") as f:
        f.write(data[:6912])
PY

seconds() {
  local start end
  start=$(date +%s.%N)
  "$@" >/dev/null
  end=$(date +%s.%N)
  echo "$end - $start" | bc -l
}

one=$(seconds "$convert" --to png --jobs 1 --out-dir "$work/one" "$work"/in/*.scr)
all=$(seconds "$convert" --to png --out-dir "$work/all" "$work"/in/*.scr)
floor=$(echo "$one / $cores" | bc -l)
ratio=$(echo "$all / $floor" | bc -l)
printf '%d screens to PNG: one at a time %.2f s, on %d cores %.2f s; floor %.3f s; %.2f times the floor\n' \
  "$count" "$one" "$cores" "$all" "$floor" "$ratio"
cmp -s <(cd "$work/one" && cat ./*.png | md5sum) <(cd "$work/all" && cat ./*.png | md5sum) ||
  { echo "the parallel run wrote other files" >&2; exit 1; }
if (( $(echo "$ratio > 3" | bc -l) )); then
  echo "batch_convert: more than three times the floor" >&2
  exit 1
fi

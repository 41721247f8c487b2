#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Builds the libFuzzer targets with clang and runs each for a bounded time on a copy of its
# seed corpus; fails, naming the input that broke it, when a target crashes or hangs.
# TAPIX_FUZZ_SECONDS sets the time per target (15 by default).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$root/build-fuzz"
seconds=${TAPIX_FUZZ_SECONDS:-15}
jobs=$(nproc)

# Target and the longest input worth trying: a screen file and a little more, a ticker
# file with lines past 254 characters, a header and a few lines of text, and up to about
# a thousand passes; a picture, snapshot or tape of up to 64 KiB.
targets=(
  "screen_file_fuzzer 8192"
  "ticker_fuzzer 600"
  "text_fuzzer 512"
  "main_loop_fuzzer 4096"
  "input_decoding_fuzzer 65536"
)

"$root/scripts/install-deps.sh" fuzz
cmake -S "$root" -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DTAPIX_FUZZ=ON \
  -DTAPIX_SANITIZE=ON -DTAPIX_WERROR=ON -DTAPIX_BENCH=OFF -DTAPIX_TESTS=OFF -DTAPIX_PROGRAM=OFF >/dev/null
names=()
for entry in "${targets[@]}"; do
  names+=("${entry%% *}")
done
cmake --build "$build" -j "$jobs" --target "${names[@]}"

# The temporary files and directories of the targets stay in memory where it can.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
  export TMPDIR=/dev/shm
fi

# Pictures may be as large as 4096x4096, so one input can take tens of MiB: a small
# quarantine, given back to the system, keeps the resident size a measure of the code's
# own memory rather than of freed blocks held for use-after-free checks.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}quarantine_size_mb=32:allocator_release_to_os_interval_ms=500"

failed=0
for entry in "${targets[@]}"; do
  name=${entry%% *}
  max_len=${entry##* }
  corpus_name=${name%_fuzzer}
  corpus="$build/fuzz-corpus/$corpus_name"
  artifacts="$build/fuzz-artifacts/$corpus_name"
  log="$build/fuzz-logs/$name.log"
  rm -rf "$corpus" "$artifacts"
  mkdir -p "$corpus" "$artifacts" "$(dirname "$log")"
  cp -R "$root/fuzz/corpus/$corpus_name/." "$corpus/"

  echo "fuzz: $name for ${seconds} s"
  status=0
  "$build/fuzz/$name" -max_total_time="$seconds" -max_len="$max_len" -timeout=20 \
    -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$artifacts/" \
    "$corpus" >"$log" 2>&1 || status=$?
  if [ "$status" -ne 0 ]; then
    failed=1
    tail -n 40 "$log" >&2
    echo "fuzz: $name failed (status $status); full log: $log" >&2
    for input in "$artifacts"/*; do
      [ -e "$input" ] && echo "fuzz: input that broke it: $input" >&2
    done
  else
    grep -E '^stat::number_of_executed_units' "$log" | sed "s/^/fuzz: $name /" || true
  fi
done

if [ "$failed" -ne 0 ]; then
  exit 1
fi
echo "fuzz: no target crashed in ${seconds} s each"

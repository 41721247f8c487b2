#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Builds Tapix and runs every test: the plain build with warnings as errors (unit,
# whole-program, soak, packaging and end-to-end tests in a virtual X server), the fuzz
# targets for a bounded time, then the unit, whole-program and soak tests again under
# AddressSanitizer and UndefinedBehaviorSanitizer, and last the Windows and browser ports.
# Each step's output goes to build-logs/, shown only when the step fails; the last line
# says what ran. TAPIX_JOBS sets the build's and the tests' parallelism (every core).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
jobs=${TAPIX_JOBS:-$(nproc)}
export TAPIX_JOBS=$jobs
export TAPIX_LOGS=${TAPIX_LOGS:-$root/build-logs}
logs=$TAPIX_LOGS
rm -rf "$logs"
source "$root/scripts/steps.sh"
started=$SECONDS

step dependencies "$root/scripts/install-deps.sh" test

plain() {
  cmake -S "$root" -B "$root/build" -DTAPIX_WERROR=ON &&
    cmake --build "$root/build" -j "$jobs" &&
    run_ctest --test-dir "$root/build" -j"$jobs"
}
step tests plain
plain_tests=$(ctest_count "$logs/tests.log")

# The fuzz targets, for a bounded time each on their committed seeds.
step fuzz "$root/scripts/fuzz.sh"

# The sanitizers' leak checker knows libdbus's one-time allocations (SDL asks it about the
# screen saver) for what they are: tests/lsan.supp.
sanitized() {
  cmake -S "$root" -B "$root/build-sanitize" -DTAPIX_WERROR=ON -DTAPIX_SANITIZE=ON -DTAPIX_BENCH=OFF &&
    cmake --build "$root/build-sanitize" -j "$jobs" &&
    LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}" \
      run_ctest --test-dir "$root/build-sanitize" -j"$jobs" -LE e2e
}
step sanitizers sanitized
sanitized_tests=$(ctest_count "$logs/sanitizers.log")

# The Windows build under Wine and the web page in headless chromium.
step ports "$root/scripts/test-ports.sh"
ports_line=$(tail -n 1 "$logs/ports.log")

minutes=$(((SECONDS - started) / 60))
echo "test.sh: all passed in $minutes min $(((SECONDS - started) % 60)) s:" \
  "$plain_tests tests with warnings as errors (end-to-end and packaging included)," \
  "the fuzz targets, $sanitized_tests under ASan and UBSan, ${ports_line#*s: }"

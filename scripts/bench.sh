#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Builds the benchmarks (Release, in build-bench) and runs them: each benchmark beside
# its floor, then their ratios and the budgets; then the real window's whole cost of a
# ticker frame beside its floor programs under Xvfb, and the web page's running ticker
# beside its floor page in headless chromium. Ends with status 1 when a budget is missed.
# Arguments go to the benchmark program (for example --benchmark_filter=Present).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# The window-cost floor runs beside the real program in a virtual X server.
"$root/scripts/install-deps.sh" test
cmake -S "$root" -B "$root/build-bench" -DCMAKE_BUILD_TYPE=Release -DTAPIX_WERROR=ON \
  -DTAPIX_TESTS=OFF >/dev/null
cmake --build "$root/build-bench" --target tapix_bench tapix xshm_floor xcopyarea_floor -j "$(nproc)"

# Repetitions in random order, of which the fastest counts: a busy machine only ever
# adds time, and interleaving gives each benchmark and its floor the same quiet moments.
status=0
"$root/build-bench/bench/tapix_bench" \
  --benchmark_repetitions=10 --benchmark_enable_random_interleaving=true \
  --benchmark_min_time=0.1 --benchmark_display_aggregates_only=true "$@" || status=1
python3 "$root/bench/window_cost.py" "$root/build-bench/tapix" \
  "$root/build-bench/bench/xcopyarea_floor" "$root/build-bench/bench/xshm_floor" || status=1

# The page as the ports' test script builds it (build-web/, its log in build-bench/).
if ! "$root/scripts/build-web.sh" >"$root/build-bench/web-build.log" 2>&1; then
  cat "$root/build-bench/web-build.log" >&2
  exit 1
fi
(cd "$root/tests/web" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --silent)
node "$root/bench/page_cost.mjs" "$root/build-web" || status=1
exit "$status"

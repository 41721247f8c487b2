# SPDX-License-Identifier: GPL-2.0-or-later
# Sourced by the test scripts: each step's output goes to a log of its own and is shown
# only when the step fails.
#   step NAME COMMAND...   runs the command with its output in $logs/NAME.log and prints
#                          one line; on failure the log's end, its path, and status 1
#   run_ctest ARGS...      ctest, the failed tests run again with their output at the end
#   ctest_count LOG        the number of tests a ctest log says passed
: "${logs:?steps.sh needs logs set to a folder}"
mkdir -p "$logs"

step() {
  local name=$1
  shift
  local log=$logs/$name.log
  local began=$SECONDS status=0
  "$@" >"$log" 2>&1 </dev/null || status=$?
  if [ "$status" -ne 0 ]; then
    # The end of the log shows ctest's failed tests and their output, or the build's error.
    tail -n 150 "$log" >&2
    echo "$(basename "$0"): $name failed (status $status) after $((SECONDS - began)) s; the whole log: $log" >&2
    exit 1
  fi
  echo "$(basename "$0"): $name passed in $((SECONDS - began)) s"
}

# run_ctest ARGUMENTS...: ctest, and when a test failed, the failed ones once more one at a
# time with their output, so that it ends the log, then status 1.
run_ctest() {
  ctest --output-on-failure "$@" && return 0
  echo "== the failed tests again, one at a time =="
  local arguments=() argument
  for argument in "$@"; do
    case $argument in -j*) ;; *) arguments+=("$argument") ;; esac
  done
  ctest --rerun-failed --output-on-failure "${arguments[@]}"
  return 1
}

ctest_count() {
  sed -n 's/^100% tests passed, 0 tests failed out of \([0-9]*\)$/\1/p' "$1" | tail -n 1
}

# The caches kept between runs, outside the source tree: the Debian sources the ports are
# built from and the Wine prefix.
tapix_cache=${TAPIX_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tapix}

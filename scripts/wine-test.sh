#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Runs a Windows test program under Wine for ctest. On a busy machine Wine now and then
# fails to start a process at all: a failure status at once and nothing printed, not even
# the test framework's first line. That is said, and the program is started once more; a
# program that printed anything ran, and its status stands.
out=$(mktemp) err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
status=0
for attempt in 1 2; do
  wine "$@" >"$out" 2>"$err" && status=0 || status=$?
  if [ "$status" -eq 0 ] || [ -s "$out" ] || [ -s "$err" ] || [ "$attempt" -eq 2 ]; then
    break
  fi
  echo "wine-test.sh: '$1' ended with $status before it printed anything; started again" >&2
done
cat "$out"
cat "$err" >&2
exit "$status"

#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Runs lintian with every tag shown (-I --pedantic) and fails on any tag at all.
#   lintian_silent.sh PACKAGE-OR-CHANGES...
set -euo pipefail
status=0
tags=$(lintian -I --pedantic "$@" 2>/dev/null) || status=$?
if [ -n "$tags" ] || [ "$status" -ne 0 ]; then
  echo "lintian (status $status) on $*:" >&2
  echo "$tags" >&2
  exit 1
fi
echo "lintian -I --pedantic: no tag on $(basename -a "$@" | tr '\n' ' ')"

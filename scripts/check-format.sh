#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Fails when a C++ source or header of the tree differs from what clang-format makes of it
# with the house style in .clang-format. Generated test data is left out.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
if ! command -v clang-format >/dev/null; then
  echo "check-format: clang-format is not installed (scripts/install-deps.sh test)" >&2
  exit 1
fi
mapfile -t files < <(git ls-files -- '*.cpp' '*.h' ':!:tests/data/**' 2>/dev/null ||
  find . -name '*.cpp' -o -name '*.h' | grep -v '^./build' | grep -v '^./tests/data/')
clang-format --dry-run --Werror "${files[@]}"

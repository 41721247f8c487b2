#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Measures the picture conversion against its sources: a gradient and pixel art made by the
# tool, and ImageMagick's built-in photograph of a rose and its wizard drawing.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$root/build"

cmake --build "$build" --target convert_quality >/dev/null
pictures=$(mktemp -d)
trap 'rm -rf "$pictures"' EXIT
convert rose: "$pictures/rose.png"
convert logo: "$pictures/wizard.png"
"$build/tests/convert_quality" "$pictures/rose.png" "$pictures/wizard.png"

#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Measures the picture conversion against its sources: a gradient and pixel art made by the
# tool, ImageMagick's built-in pictures (its rose photograph, wizard and logo drawings,
# netscape colour chart, granite texture), text on colour, and photographs of a person, a
# cat, a cup of coffee and a rocket launch (tests/data/photos/).
#   --check  compares every figure with tests/data/quality-limits.txt: status 1 when one
#            is worse (the build folder may be given as TAPIX_BUILD_DIR)
#   --sweep  the dithered modes' mean figures for a range of pixel error weights
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${TAPIX_BUILD_DIR:-$root/build}
if [ -z "${TAPIX_BUILD_DIR:-}" ]; then
  cmake --build "$build" --target convert_quality >/dev/null
fi
pictures=$(mktemp -d)
trap 'rm -rf "$pictures"' EXIT
for name in rose logo wizard netscape granite; do
  convert "$name:" "$pictures/$name.png"
done
set -- "${1:-}"
inputs=("$pictures"/rose.png "$pictures"/logo.png "$pictures"/wizard.png "$pictures"/netscape.png
        "$pictures"/granite.png "$root"/tests/data/photos/text-on-colour.png
        "$root"/tests/data/photos/astronaut.jpg "$root"/tests/data/photos/chelsea.jpg
        "$root"/tests/data/photos/coffee.jpg "$root"/tests/data/photos/rocket.jpg)
case "$1" in
  --check)
    exec "$build/tests/convert_quality" --check "$root/tests/data/quality-limits.txt" "${inputs[@]}" ;;
  --sweep)
    echo "weight  perceptual  sharp  sum   (means of the dithered modes)"
    for weight in 0 0.05 0.1 0.2 0.3 0.5 0.75 1; do
      "$build/tests/convert_quality" --weight "$weight" "${inputs[@]}" |
        awk -v w="$weight" '$2 == "ordered" || $2 == "diffusion" { p += $5; s += $6; n++ }
          END { printf "%-7s %10.2f %6.2f %5.2f\n", w, p / n, s / n, (p + s) / n }'
    done ;;
  *)
    exec "$build/tests/convert_quality" "${inputs[@]}" ;;
esac

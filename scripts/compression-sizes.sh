#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The sizes of compressed screens for the README's table: ImageMagick's built-in pictures
# converted as tapix-convert does by default and with diffusion dithering, each as plain
# ZX0, ZX0 with the column order, and the tape that draws it, beside 6912 and the plain
# screen's tape.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
convert_program="${1:-$root/build}/tapix-convert"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

echo "| Picture | Screen | ZX0 | ZX0 --rcs | Tape with loader (--rcs) | Plain tape |"
echo "|---|---|---|---|---|---|"
for picture in rose logo wizard netscape; do
  convert "$picture:" "$work/$picture.png"
  for dither in none diffusion; do
    "$convert_program" --dither "$dither" "$work/$picture.png" "$work/s.scr"
    "$convert_program" "$work/s.scr" "$work/plain.zx0"
    "$convert_program" --compress zx0 --rcs "$work/s.scr" "$work/columns.zx0"
    "$convert_program" --loader --compress zx0 --rcs "$work/s.scr" "$work/show.tap" >/dev/null
    "$convert_program" --loader "$work/s.scr" "$work/plain.tap"
    label=$picture
    [ "$dither" = none ] || label="$picture, $dither"
    echo "| $label | 6912 | $(stat -c %s "$work/plain.zx0") | $(stat -c %s "$work/columns.zx0") | $(stat -c %s "$work/show.tap") | $(stat -c %s "$work/plain.tap") |"
  done
done

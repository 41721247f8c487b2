// SPDX-License-Identifier: GPL-2.0-or-later
// Dotted text: every font dot one pixel, dots `scale` pixels apart, on a cleared cell.
#pragma once

// Draws one character cell at (x, y) in the current colour, which it leaves as it was.
void drawGlyph(int x, int y, unsigned char code, int scale);
// 1 when the string ended with the pen left of x = 640, 0 when the pen reached it.
int drawText(int x, int y, const char* text, int scale);

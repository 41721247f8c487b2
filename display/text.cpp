// SPDX-License-Identifier: GPL-2.0-or-later
// Dotted text drawing from the built-in 5x7 font.
#include "display/text.h"

#include "display/font5x7.h"
#include "model/screen_image.h"
#include "platform/graphics_surface.h"

#include <climits>

namespace {

constexpr int ScreenRight = ScreenWidth - 1;
constexpr int ScreenBottom = ScreenHeight - 1;
constexpr int PenLimit = ScreenRight + 1;
constexpr int BackgroundColour = 0;

// Cells far off the screen have corners beyond the int range; the surface clips them.
int clampToInt(long long value)
{
    return value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : static_cast<int>(value);
}

}  // namespace

void drawGlyph(int x, int y, unsigned char code, int scale)
{
    // Codes outside the table draw nothing, not even the cleared cell.
    if (code < FontFirstCode || code > FontLastCode) {
        return;
    }
    const int colour = getColour();
    setColour(BackgroundColour);
    const long long step = scale;
    drawRectangle(RectangleFilled, x, y, clampToInt(x + FontCellWidth * step - 1),
                  clampToInt(y + FontGlyphRows * step - 1));
    setColour(colour);
    const unsigned char* glyph = &Font5x7[(code - FontFirstCode) * FontGlyphRows];
    for (int row = 0; row < FontGlyphRows; ++row) {
        for (int column = 0; column < FontGlyphColumns; ++column) {
            if ((glyph[row] & pixelMask(column)) == 0) {
                continue;
            }
            const long long px = x + column * step;
            const long long py = y + row * step;
            if (px >= 0 && px <= ScreenRight && py >= 0 && py <= ScreenBottom) {
                setPixel(static_cast<int>(px), static_cast<int>(py));
            }
        }
    }
}

int drawText(int x, int y, const char* text, int scale)
{
    // The pen only grows and every glyph starts left of the limit, so it fits an int
    // whenever a glyph is drawn; the step past the limit may not.
    long long pen = x;
    for (const char* p = text; *p != '\0'; ++p) {
        drawGlyph(static_cast<int>(pen), y, static_cast<unsigned char>(*p), scale);
        pen += static_cast<long long>(FontCellWidth) * scale;
        if (pen >= PenLimit) {
            return 0;
        }
    }
    return 1;
}

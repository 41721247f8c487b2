// Dotted text drawing from the built-in 5x7 font.
#include "display/text.h"

#include "display/font5x7.h"
#include "platform/graphics_surface.h"

namespace {

constexpr int ScreenRight = 639;
constexpr int ScreenBottom = 479;
constexpr int PenLimit = ScreenRight + 1;
constexpr int BackgroundColour = 0;
constexpr unsigned char LeftColumnMask = 0x80;

}  // namespace

void drawGlyph(int x, int y, unsigned char code, int scale)
{
    // Codes outside the table draw nothing, not even the cleared cell.
    if (code < FontFirstCode || code > FontLastCode) {
        return;
    }
    const int colour = getColour();
    setColour(BackgroundColour);
    drawRectangle(RectangleFilled, x, y, x + FontCellWidth * scale - 1,
                  y + FontGlyphRows * scale - 1);
    setColour(colour);
    const unsigned char* glyph = &Font5x7[(code - FontFirstCode) * FontGlyphRows];
    for (int row = 0; row < FontGlyphRows; ++row) {
        for (int column = 0; column < FontGlyphColumns; ++column) {
            if ((glyph[row] & (LeftColumnMask >> column)) == 0) {
                continue;
            }
            const int px = x + column * scale;
            const int py = y + row * scale;
            if (px >= 0 && px <= ScreenRight && py >= 0 && py <= ScreenBottom) {
                setPixel(px, py);
            }
        }
    }
}

int drawText(int x, int y, const char* text, int scale)
{
    for (const char* p = text; *p != '\0'; ++p) {
        drawGlyph(x, y, static_cast<unsigned char>(*p), scale);
        x += FontCellWidth * scale;
        if (x >= PenLimit) {
            return 0;
        }
    }
    return 1;
}

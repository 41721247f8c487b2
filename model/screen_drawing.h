// SPDX-License-Identifier: GPL-2.0-or-later
// Drawing on the whole bitmap in Spectrum pixels: single pixels, lines, boxes, ellipses,
// flood fills and glyphs. Each sets or clears pixels, gives every cell whose pixels it
// changed the brush's fields, and notes the cells it changed.
#pragma once

#include "model/brush.h"
#include "model/changed_cells.h"
#include "model/screen_image.h"

#include <array>
#include <cstdint>

// What the drawing does to each pixel it reaches, and the attribute it gives the cells.
struct PixelPen {
    bool set = true;  // ink pixels, or paper pixels when false
    Brush brush;
};

inline constexpr int GlyphRows = 7;
// A 5x7 glyph's rows, top first; bit 7 is column 0, bit 3 column 4.
using GlyphRowBytes = std::array<std::uint8_t, GlyphRows>;

// A pixel off the screen is left alone; the others are set or cleared.
void plotPixel(ScreenImage& image, PixelPoint point, const PixelPen& pen, ChangedCells& changed);

// Each point of the integer line of Bresenham from `from` to `to`, both included, in order.
template <typename Visit> void forEachLinePoint(PixelPoint from, PixelPoint to, Visit visit)
{
    const auto sign = [](int value) {
        return (value > 0) - (value < 0);
    };
    const int dx = to.x > from.x ? to.x - from.x : from.x - to.x;
    const int sx = sign(to.x - from.x);
    const int dy = -(to.y > from.y ? to.y - from.y : from.y - to.y);
    const int sy = sign(to.y - from.y);
    int err = dx + dy;
    PixelPoint point = from;
    for (;;) {
        visit(point);
        if (point == to) {
            return;
        }
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            point.x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            point.y += sy;
        }
    }
}

// Both ends included, by the integer line of Bresenham.
void drawLine(ScreenImage& image, PixelPoint from, PixelPoint to, const PixelPen& pen,
              ChangedCells& changed);

// The rectangle with these opposite corners, both included: its outline or every pixel.
void drawBox(ScreenImage& image, PixelPoint corner, PixelPoint opposite, bool filled,
             const PixelPen& pen, ChangedCells& changed);

// The ellipse inscribed in that rectangle: symmetric about both its axes, touching each
// side; its outline is a closed curve, and filled each row is one run.
void drawEllipse(ScreenImage& image, PixelPoint corner, PixelPoint opposite, bool filled,
                 const PixelPen& pen, ChangedCells& changed);

// The 4-connected region of pixels that have the seed's value, set or cleared.
void floodFill(ScreenImage& image, PixelPoint seed, const PixelPen& pen, ChangedCells& changed);

// The glyph in the cell: its columns 0-4 in cell pixels 1-5, its rows 0-6 in lines 1-7,
// every other pixel cleared.
void writeGlyph(ScreenImage& image, int column, int row, const GlyphRowBytes& glyph,
                const Brush& brush, ChangedCells& changed);

// The brush's fields that are not kept given to one cell; its pixels stay.
void paintCell(ScreenImage& image, int column, int row, const Brush& brush, ChangedCells& changed);

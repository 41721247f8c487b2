// SPDX-License-Identifier: GPL-2.0-or-later
// Where everything lies on the display (ScreenWidth x ScreenHeight): each drawn area
// (display pixels, both corners included) and each click region (half-open pixel ranges on
// the 8-pixel grid of the pointer), with each transform between display pixels and what
// they show in both directions, the one place that both the drawing and the dispatch read.
#pragma once

#include "model/screen_image.h"
#include "platform/graphics_surface.h"

#include <algorithm>
#include <array>
#include <cstddef>

// A half-open rectangle of pointer positions, in pixels.
struct Region {
    int left;
    int top;
    int right;
    int bottom;

    constexpr bool holds(int x, int y) const
    {
        return x >= left && x < right && y >= top && y < bottom;
    }
};

// Every position lies on the 8-pixel grid of the pointer: a drawn edge that falls inside
// a grid step belongs to the region of the step it falls in.
inline constexpr int PointerGrid = 8;

// The display pixel of a pointer position the driver gives in grid steps.
constexpr int pointerPixel(int gridSteps)
{
    return gridSteps * PointerGrid;
}

// The title line; a click anywhere on the top 16 rows previews in black and white.
inline constexpr int TitleX = 3;
inline constexpr int TitleY = 4;
inline constexpr Region TitleRegion{0, 0, ScreenWidth, 16};

// The screen view: the Spectrum screen at twice its size; its click region is the view.
inline constexpr int ScreenViewLeft = 0;
inline constexpr int ScreenViewTop = 16;
inline constexpr int ScreenViewRight = 511;
inline constexpr int ScreenViewBottom = 399;
inline constexpr int ScreenViewScale = 2;
inline constexpr int CellViewSize = CellWidth * ScreenViewScale;  // one cell in the screen view
inline constexpr Region ScreenViewRegion{ScreenViewLeft, ScreenViewTop, ScreenViewRight + 1,
                                         ScreenViewBottom + 1};

// Spectrum pixel (x, y) to the top-left of its block in the screen view, cell (column,
// row) to the top-left of its block, and back: the cell a display pixel shows.
constexpr int screenViewX(int spectrumX)
{
    return ScreenViewLeft + ScreenViewScale * spectrumX;
}
constexpr int screenViewY(int spectrumY)
{
    return ScreenViewTop + ScreenViewScale * spectrumY;
}
constexpr int cellViewLeft(int column)
{
    return ScreenViewLeft + column * CellViewSize;
}
constexpr int cellViewTop(int row)
{
    return ScreenViewTop + row * CellViewSize;
}
constexpr CellPosition cellInScreenView(int x, int y)
{
    return {(x - ScreenViewLeft) / CellViewSize, (y - ScreenViewTop) / CellViewSize};
}
// The Spectrum pixel a display pixel shows, held to the screen for a pointer past its edges.
constexpr PixelPoint spectrumPixelAt(int x, int y)
{
    return {std::clamp((x - ScreenViewLeft) / ScreenViewScale, 0, ScreenPixelWidth - 1),
            std::clamp((y - ScreenViewTop) / ScreenViewScale, 0, ScreenPixelHeight - 1)};
}

// The zoom view: the selected cell at sixteen times its size; its click region is the view.
inline constexpr int ZoomViewLeft = 512;
inline constexpr int ZoomViewTop = 16;
inline constexpr int ZoomViewRight = ScreenWidth - 1;
inline constexpr int ZoomViewBottom = 143;
inline constexpr int ZoomScale = 16;
inline constexpr Region ZoomViewRegion{ZoomViewLeft, ZoomViewTop, ZoomViewRight + 1,
                                       ZoomViewBottom + 1};

// Pixel (bit, line) of the selected cell to the top-left of its block in the zoom view,
// and back: the bit and line a display pixel shows.
constexpr int zoomPixelLeft(int bit)
{
    return ZoomViewLeft + ZoomScale * bit;
}
constexpr int zoomPixelTop(int line)
{
    return ZoomViewTop + ZoomScale * line;
}
constexpr int zoomBitAt(int x)
{
    return (x - ZoomViewLeft) / ZoomScale;
}
constexpr int zoomLineAt(int y)
{
    return (y - ZoomViewTop) / ZoomScale;
}

// The hint beside the zoom view and the captions over the colour columns.
struct Caption {
    const char* text;
    int x, y;
};
inline constexpr Caption Hint = {"<- Click there first", 515, 80};
inline constexpr std::array<Caption, 2> ColumnCaptions = {{
    {"PAPER", 537, 149},
    {"INK", 607, 149},
}};

// The colour columns: eight swatches each, colour number j at swatchTop(j),
// each column in a one-pixel frame, with a marker zone on its left.
inline constexpr int SwatchCount = 8;
inline constexpr int SwatchTop = 160;
inline constexpr int SwatchHeight = 16;
inline constexpr int SwatchWidth = 47;
inline constexpr int ColumnFrameTop = 159;
inline constexpr int ColumnFrameBottom = 288;
inline constexpr int MarkerWidth = 8;  // from the zone's left edge to the tip on the frame
inline constexpr int MarkerHalfHeight = 8;

// Colour number j to the top of its swatch, and back: the colour number at display row y.
constexpr int swatchTop(int colour)
{
    return SwatchTop + SwatchHeight * colour;
}
constexpr int swatchAt(int y)
{
    return (y - SwatchTop) / SwatchHeight;
}

struct ColumnGeometry {
    int markerZoneLeft;
    int swatchLeft;
};
inline constexpr ColumnGeometry PaperColumn = {519, 528};
inline constexpr ColumnGeometry InkColumn = {583, 592};

// One region for both columns, from the zoom view's left edge to the display's right
// edge and over the eight swatches (the frame's top row falls in the grid step above);
// the paper column takes the half left of InkColumnLeft, the ink column the rest, so a
// click on a marker zone picks in the column it points into.
inline constexpr Region ColourColumnsRegion{512, SwatchTop, ScreenWidth, swatchTop(SwatchCount)};
inline constexpr int InkColumnLeft = 576;

// The five buttons, top to bottom; neighbours share their horizontal edge.
enum class PanelButton { Bright, Invert, Copy, Paste, Save };

struct ButtonGeometry {
    const char* label;
    int left, top, right, bottom;  // outline
    int labelX, labelY;
};
inline constexpr std::array<ButtonGeometry, 5> Buttons = {{
    {"BRIGHT", 528, 296, 638, 328, 549, 307},
    {"INVERT", 528, 328, 638, 360, 549, 339},
    {"COPY", 528, 360, 638, 392, 561, 371},
    {"PASTE", 528, 392, 638, 424, 555, 403},
    {"SAVE", 528, 424, 638, 456, 561, 435},
}};
inline constexpr int ButtonHighlightInset = 2;

constexpr const ButtonGeometry& buttonGeometry(PanelButton button)
{
    return Buttons[static_cast<std::size_t>(button)];
}

// A button's click region: from its outline's top to the next button's top, widened on
// the right to the display's edge (the outline ends at 638, inside the last grid step).
constexpr Region buttonRegion(const ButtonGeometry& button)
{
    return {button.left, button.top, ScreenWidth, button.bottom};
}

// The status line under the buttons: 16 characters reach the display's right edge.
inline constexpr int StatusX = 539;
inline constexpr int StatusY = 464;
// The character cells that fit from StatusX to the display's right edge.
inline constexpr int StatusCharacters = 16;

// The ticker strip; its click region is everything below the screen view on the left.
inline constexpr int TickerLeft = 0;
inline constexpr int TickerTop = 427;
inline constexpr int TickerRight = 511;
inline constexpr int TickerBottom = 461;
inline constexpr Region TickerRegion{0, ScreenViewBottom + 1, ScreenViewRight + 1, ScreenHeight};

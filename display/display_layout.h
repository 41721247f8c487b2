// SPDX-License-Identifier: GPL-2.0-or-later
// Where everything lies on the 640x480 display: each drawn area (screen pixels, both
// corners included) and each click region (half-open pixel ranges on the 8-pixel grid of
// the pointer), the one place that both the drawing and the dispatch read.
#pragma once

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
inline constexpr Region TitleRegion{0, 0, 640, 16};

// The screen view: the Spectrum screen at twice its size; its click region is the view.
inline constexpr int ScreenViewLeft = 0;
inline constexpr int ScreenViewTop = 16;
inline constexpr int ScreenViewRight = 511;
inline constexpr int ScreenViewBottom = 399;
inline constexpr int ScreenViewScale = 2;
inline constexpr int CellViewSize = 16;  // one cell in the screen view
inline constexpr Region ScreenViewRegion{ScreenViewLeft, ScreenViewTop, ScreenViewRight + 1,
                                         ScreenViewBottom + 1};

// The zoom view: the selected cell at sixteen times its size; its click region is the view.
inline constexpr int ZoomViewLeft = 512;
inline constexpr int ZoomViewTop = 16;
inline constexpr int ZoomViewRight = 639;
inline constexpr int ZoomViewBottom = 143;
inline constexpr int ZoomScale = 16;
inline constexpr Region ZoomViewRegion{ZoomViewLeft, ZoomViewTop, ZoomViewRight + 1,
                                       ZoomViewBottom + 1};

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

// The colour columns: eight swatches each, colour number j at SwatchTop + j * SwatchHeight,
// each column in a one-pixel frame, with a marker zone on its left.
inline constexpr int SwatchCount = 8;
inline constexpr int SwatchTop = 160;
inline constexpr int SwatchHeight = 16;
inline constexpr int SwatchWidth = 47;
inline constexpr int ColumnFrameTop = 159;
inline constexpr int ColumnFrameBottom = 288;
inline constexpr int MarkerWidth = 8;  // from the zone's left edge to the tip on the frame
inline constexpr int MarkerHalfHeight = 8;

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
inline constexpr Region ColourColumnsRegion{512, SwatchTop, 640,
                                            SwatchTop + SwatchCount* SwatchHeight};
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
    return {button.left, button.top, 640, button.bottom};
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
inline constexpr Region TickerRegion{0, ScreenViewBottom + 1, ScreenViewRight + 1, 480};

// SPDX-License-Identifier: GPL-2.0-or-later
// The PAPER and INK colour columns: eight swatches each in a yellow frame, and a ">"
// marker pointing at the current colour.
#include "display/colour_columns.h"

#include "display/colour_mapping.h"
#include "display/display_layout.h"
#include "display/screen_look.h"
#include "platform/graphics_surface.h"

#include <array>
#include <optional>

namespace {

// Both public calls end in drawColumns, which repaints the two columns whole: marker zones, then
// swatches and frames, then markers. The helpers share the current drawing colour, so their order
// matters.
constexpr std::array<ColumnGeometry, 2> Columns = {PaperColumn, InkColumn};

// Fills in the current colour; drawColumns sets black first.
void clearMarkerZone(const ColumnGeometry& column)
{
    drawRectangle(RectangleFilled, column.markerZoneLeft, SwatchTop,
                  column.markerZoneLeft + MarkerWidth - 1, ColumnFrameBottom);
}

void drawSwatches(const ColumnGeometry& column, int bright)
{
    for (int j = 0; j < SwatchCount; ++j) {
        setFramebufferColour(lookColour(displayColour(j, bright)));
        const int top = swatchTop(j);
        drawRectangle(RectangleFilled, column.swatchLeft, top, column.swatchLeft + SwatchWidth - 1,
                      top + SwatchHeight - 1);
    }
}

void drawFrame(const ColumnGeometry& column)
{
    // The frame runs one pixel outside the swatches, whose last column is swatchLeft + SwatchWidth
    // - 1, so it covers none of them.
    const int left = column.swatchLeft - 1;
    const int right = column.swatchLeft + SwatchWidth;
    setColour(PcYellow);
    moveTo(left, ColumnFrameTop);
    lineTo(right, ColumnFrameTop);
    lineTo(right, ColumnFrameBottom);
    lineTo(left, ColumnFrameBottom);
    lineTo(left, ColumnFrameTop);
}

// Sets no colour of its own and comes out in the yellow that drawFrame left. colourNumber counts
// swatches from 0.
void drawMarker(const ColumnGeometry& column, int colourNumber)
{
    const int top = swatchTop(colourNumber);
    moveTo(column.markerZoneLeft, top);
    lineTo(column.markerZoneLeft + MarkerWidth, top + MarkerHalfHeight);
    lineTo(column.markerZoneLeft, top + 2 * MarkerHalfHeight);
}

void drawColumns(int bright, std::optional<int> ink, std::optional<int> paper)
{
    setColour(PcBlack);
    // Both zones are cleared before any swatch is drawn, because drawSwatches changes the colour
    // from black.
    for (const ColumnGeometry& column : Columns) {
        clearMarkerZone(column);
    }
    for (const ColumnGeometry& column : Columns) {
        drawSwatches(column, bright);
        drawFrame(column);
    }
    // Without a value the column gets no marker and its cleared zone stays empty.
    if (paper) {
        drawMarker(PaperColumn, *paper);
    }
    if (ink) {
        drawMarker(InkColumn, *ink);
    }
}

}  // namespace

void drawColourColumns(int bright, int ink, int paper)
{
    drawColumns(bright, ink, paper);
}

void drawBrushColumns(const Brush& brush)
{
    // A brush with no bright value shows the non-bright swatches; an unset ink or paper passes
    // through as no marker.
    drawColumns(brush.bright.value_or(false) ? 1 : 0, brush.ink, brush.paper);
}

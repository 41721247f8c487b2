// The PAPER and INK colour columns: eight swatches each in a yellow frame, and a ">"
// marker pointing at the current colour.
#include "display/colour_columns.h"

#include "display/colour_mapping.h"
#include "platform/graphics_surface.h"

#include <array>

namespace {

constexpr int SwatchCount = 8;
constexpr int SwatchTop = 160;
constexpr int SwatchHeight = 16;
constexpr int SwatchWidth = 47;
constexpr int FrameTop = 159;
constexpr int FrameBottom = 288;
constexpr int MarkerWidth = 8;  // from the zone's left edge to the tip on the frame
constexpr int MarkerHalfHeight = 8;

struct ColumnGeometry {
    int markerZoneLeft;
    int swatchLeft;
};

constexpr ColumnGeometry PaperColumn = {519, 528};
constexpr ColumnGeometry InkColumn = {583, 592};
constexpr std::array<ColumnGeometry, 2> Columns = {PaperColumn, InkColumn};

void clearMarkerZone(const ColumnGeometry& column)
{
    drawRectangle(RectangleFilled, column.markerZoneLeft, SwatchTop,
                  column.markerZoneLeft + MarkerWidth - 1, FrameBottom);
}

void drawSwatches(const ColumnGeometry& column, int bright)
{
    for (int j = 0; j < SwatchCount; ++j) {
        int colour = zxToPcColour(static_cast<unsigned>(j));
        if (j != 0 && bright == 1) {
            colour += PcIntensity;
        }
        setColour(colour);
        const int top = SwatchTop + SwatchHeight * j;
        drawRectangle(RectangleFilled, column.swatchLeft, top, column.swatchLeft + SwatchWidth - 1,
                      top + SwatchHeight - 1);
    }
}

void drawFrame(const ColumnGeometry& column)
{
    const int left = column.swatchLeft - 1;
    const int right = column.swatchLeft + SwatchWidth;
    setColour(PcYellow);
    moveTo(left, FrameTop);
    lineTo(right, FrameTop);
    lineTo(right, FrameBottom);
    lineTo(left, FrameBottom);
    lineTo(left, FrameTop);
}

void drawMarker(const ColumnGeometry& column, int colourNumber)
{
    const int top = SwatchTop + SwatchHeight * colourNumber;
    moveTo(column.markerZoneLeft, top);
    lineTo(column.markerZoneLeft + MarkerWidth, top + MarkerHalfHeight);
    lineTo(column.markerZoneLeft, top + 2 * MarkerHalfHeight);
}

}  // namespace

void drawColourColumns(int bright, int ink, int paper)
{
    setColour(PcBlack);
    for (const ColumnGeometry& column : Columns) {
        clearMarkerZone(column);
    }
    for (const ColumnGeometry& column : Columns) {
        drawSwatches(column, bright);
        drawFrame(column);
    }
    drawMarker(PaperColumn, paper);
    drawMarker(InkColumn, ink);
}

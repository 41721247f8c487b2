// SPDX-License-Identifier: GPL-2.0-or-later
// Drawing the screen image: cells at twice their size in the screen view or sixteen
// times in the zoom view, the selection frame, and the whole screen view.
#include "display/cell_rendering.h"

#include "display/colour_columns.h"
#include "display/colour_mapping.h"
#include "display/display_layout.h"
#include "display/screen_look.h"
#include "model/screen_image.h"
#include "platform/graphics_surface.h"

#include <cstddef>
#include <cstdint>

namespace {

constexpr int FrameFirstColour = PcBlue;
constexpr int FrameSecondColour = PcYellow;
constexpr int BlackWhiteInk = PcBlack;
constexpr int BlackWhitePaper = PcWhite;

// One Spectrum pixel as its 2x2 block in the screen view.
void drawScreenViewPixel(int spectrumX, int spectrumY)
{
    const int x = screenViewX(spectrumX);
    const int y = screenViewY(spectrumY);
    setPixel(x, y);
    setPixel(x, y + 1);
    setPixel(x + 1, y);
    setPixel(x + 1, y + 1);
}

void drawZoomPixel(int bit, int line)
{
    const int x = zoomPixelLeft(bit);
    const int y = zoomPixelTop(line);
    drawRectangle(RectangleFilled, x, y, x + ZoomScale - 1, y + ZoomScale - 1);
}

// The grid's dots, two pixels apart, black and white in turn, so that one of each pair
// stands out on any cell.
constexpr int GridDotSpacing = 2;
void setGridDot(int x, int y, int dot)
{
    setColour(dot % 2 == 0 ? PcBlack : PcWhite);
    setPixel(x, y);
}

void setFramePixel(int colour, int x1, int y1, int x2, int y2)
{
    setColour(colour);
    setPixel(x1, y1);
    setPixel(x2, y2);
}

}  // namespace

void drawCell(const ScreenImage& image, int column, int row, CellDrawMode mode)
{
    const CellState cell = cellState(image, column, row);
    const AttributeColours attribute = decodeAttribute(cell.attribute);
    if (mode == CellDrawMode::Zoom) {
        if (screenLook().brushColumns) {
            drawBrushColumns(screenLook().brush);
        } else {
            drawColourColumns(attribute.bright, attribute.ink, attribute.paper);
        }
    }
    CellColours colours = lookColours(attribute);
    if (mode == CellDrawMode::BlackWhite) {
        colours = {BlackWhiteInk, BlackWhitePaper};
    }
    for (int line = 0; line < CellLines; ++line) {
        const std::uint8_t pattern = cell.pattern[static_cast<std::size_t>(line)];
        for (int bit = 0; bit < CellWidth; ++bit) {
            const bool set = (pattern & pixelMask(bit)) != 0;
            setFramebufferColour(set ? colours.ink : colours.paper);
            if (mode == CellDrawMode::Zoom) {
                drawZoomPixel(bit, line);
            } else {
                drawScreenViewPixel(column * CellWidth + bit, row * CellLines + line);
            }
        }
    }
    if (mode != CellDrawMode::Zoom && screenLook().grid) {
        drawCellGrid(column, row);
    }
}

void drawCellGrid(int column, int row)
{
    const int left = cellViewLeft(column);
    const int top = cellViewTop(row);
    for (int d = 0; d < CellViewSize; d += GridDotSpacing) {
        if (row > 0) {
            setGridDot(left + d, top, (column * CellViewSize + d) / GridDotSpacing);
        }
        if (column > 0) {
            setGridDot(left, top + d, (row * CellViewSize + d) / GridDotSpacing);
        }
    }
}

void drawGrid()
{
    for (int row = 0; row < ScreenRows; ++row) {
        for (int column = 0; column < ScreenColumns; ++column) {
            drawCellGrid(column, row);
        }
    }
}

void drawSelectionFrame(int column, int row)
{
    const int left = cellViewLeft(column);
    const int top = cellViewTop(row);
    const int right = left + CellViewSize - 1;
    const int bottom = top + CellViewSize - 1;
    for (int d = 0; d < CellViewSize; d += 2) {
        setFramePixel(FrameFirstColour, left + d, top, left + d, bottom);
        setFramePixel(FrameSecondColour, left + d + 1, top, left + d + 1, bottom);
    }
    // The side edges come last, so they decide the corners.
    for (int d = 0; d < CellViewSize; d += 2) {
        setFramePixel(FrameFirstColour, left, top + d, right, top + d);
        setFramePixel(FrameSecondColour, left, top + d + 1, right, top + d + 1);
    }
}

void redrawScreenView(const ScreenImage& image, CellDrawMode mode)
{
    for (int row = 0; row < ScreenRows; ++row) {
        for (int column = 0; column < ScreenColumns; ++column) {
            drawCell(image, column, row, mode);
        }
    }
}

void drawLoadedScreenView(const ScreenImage& image)
{
    for (int y = 0; y < ScreenPixelHeight; ++y) {
        for (int column = 0; column < ScreenColumns; ++column) {
            const CellColours colours = lookColours(attributeColoursAt(image, column, y));
            for (int bit = 0; bit < CellWidth; ++bit) {
                const int x = column * CellWidth + bit;
                setFramebufferColour(pixelSet(image, {x, y}) ? colours.ink : colours.paper);
                drawScreenViewPixel(x, y);
            }
        }
    }
    if (screenLook().grid) {
        drawGrid();
    }
}

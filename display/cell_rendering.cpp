// SPDX-License-Identifier: GPL-2.0-or-later
// Drawing the screen image: cells at twice their size in the screen view or sixteen
// times in the zoom view, the selection frame, and the whole screen view.
#include "display/cell_rendering.h"

#include "display/colour_columns.h"
#include "display/colour_mapping.h"
#include "display/display_layout.h"
#include "display/screen_look.h"
#include "model/screen_image.h"
#include "platform/framebuffer.h"
#include "platform/graphics_surface.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr int FrameFirstColour = PcBlue;
constexpr int FrameSecondColour = PcYellow;
constexpr int BlackWhiteInk = PcBlack;
constexpr int BlackWhitePaper = PcWhite;

constexpr int ColourMask = FramebufferColours - 1;
constexpr int ViewLineBytes = CellWidth * ScreenViewScale;  // one cell line, 16 pixels
constexpr int MaskWords = 2;
constexpr std::size_t MaskWordBytes = sizeof(std::uint64_t);
constexpr int PatternCount = 256;

// Each pattern bit as ScreenViewScale bytes, 0xFF where it is set, leftmost pixel first.
constexpr auto ViewLineMasks = [] {
    std::array<std::array<std::uint8_t, ViewLineBytes>, PatternCount> masks{};
    for (int pattern = 0; pattern < PatternCount; ++pattern) {
        for (int pixel = 0; pixel < ViewLineBytes; ++pixel) {
            const bool set = (pattern & pixelMask(pixel / ScreenViewScale)) != 0;
            masks[static_cast<std::size_t>(pattern)][static_cast<std::size_t>(pixel)] =
                set ? 0xFF : 0;
        }
    }
    return masks;
}();
static_assert(ViewLineBytes == MaskWords * MaskWordBytes);

// One cell line as its 16 screen-view pixels, a whole word of them at a time.
void writeViewLine(std::uint8_t* out, std::uint8_t pattern, CellColours colours)
{
    constexpr std::uint64_t EveryByte = 0x0101010101010101;
    const std::uint64_t ink = EveryByte * static_cast<std::uint64_t>(colours.ink & ColourMask);
    const std::uint64_t paper = EveryByte * static_cast<std::uint64_t>(colours.paper & ColourMask);
    const std::uint8_t* mask = ViewLineMasks[pattern].data();
    for (int word = 0; word < MaskWords; ++word) {
        std::uint64_t set = 0;
        std::memcpy(&set, mask + word * MaskWordBytes, MaskWordBytes);
        const std::uint64_t pixels = (set & ink) | (~set & paper);
        std::memcpy(out + word * MaskWordBytes, &pixels, MaskWordBytes);
    }
}

// An image buffer for Columns cells of Lines Spectrum pixel rows in the screen view, put
// on the screen at once: the header as getImage writes it, then the pixels.
template <int Columns, int Lines> class ViewImage {
public:
    static constexpr int Width = Columns * ViewLineBytes;
    static constexpr int Height = Lines * ScreenViewScale;

    ViewImage() : bytes_(imageSize(0, 0, Width - 1, Height - 1))
    {
        getImage(0, 0, Width - 1, Height - 1, bytes_.data());
        pixels_ = bytes_.data() + bytes_.size() - static_cast<std::size_t>(Width) * Height;
    }

    // Line `line` of cell `column`, from pattern and colours; the rows below it that
    // the scale gives are copied by put.
    void writeLine(int column, int line, std::uint8_t pattern, CellColours colours)
    {
        writeViewLine(pixels_ + static_cast<std::ptrdiff_t>(line) * ScreenViewScale * Width +
                          column * ViewLineBytes,
                      pattern, colours);
    }

    void put(int x, int y)
    {
        for (int line = 0; line < Lines; ++line) {
            std::uint8_t* top =
                pixels_ + static_cast<std::ptrdiff_t>(line) * ScreenViewScale * Width;
            for (int copy = 1; copy < ScreenViewScale; ++copy) {
                std::memcpy(top + copy * Width, top, Width);
            }
        }
        putImage(x, y, bytes_.data(), ImageReplace);
    }

private:
    std::vector<std::uint8_t> bytes_;
    std::uint8_t* pixels_ = nullptr;
};

CellColours screenViewColours(std::uint8_t attribute, CellDrawMode mode)
{
    if (mode == CellDrawMode::BlackWhite) {
        return {BlackWhiteInk, BlackWhitePaper};
    }
    return lookColours(decodeAttribute(attribute));
}

// The screen view's colours of each attribute byte, each looked up once for a whole
// view: 768 cells, at most 256 attributes.
class ViewColours {
public:
    explicit ViewColours(CellDrawMode mode) : mode_(mode) { }

    CellColours operator()(std::uint8_t attribute)
    {
        if (!known_[attribute]) {
            colours_[attribute] = screenViewColours(attribute, mode_);
            known_[attribute] = true;
        }
        return colours_[attribute];
    }

private:
    CellDrawMode mode_;
    std::array<CellColours, PatternCount> colours_{};
    std::array<bool, PatternCount> known_{};
};

// Cells 0 .. Columns - 1 from firstColumn on of a cell row in the screen view, at once,
// in the colours coloursOf gives an attribute byte.
template <int Columns, typename Colours>
void drawViewCells(const ScreenImage& image, int firstColumn, int row, Colours&& coloursOf)
{
    static ViewImage<Columns, CellLines> cells;
    for (int column = 0; column < Columns; ++column) {
        const int at = firstColumn + column;
        const CellColours cell =
            coloursOf(image.attributes[static_cast<std::size_t>(cellAttributeIndex(at, row))]);
        for (int line = 0; line < CellLines; ++line) {
            cells.writeLine(column, line,
                            image.bitmap[static_cast<std::size_t>(cellLineIndex(at, row, line))],
                            cell);
        }
    }
    cells.put(cellViewLeft(firstColumn), cellViewTop(row));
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
    if (mode != CellDrawMode::Zoom) {
        drawViewCells<1>(image, column, row, [mode](std::uint8_t attribute) {
            return screenViewColours(attribute, mode);
        });
        if (screenLook().grid) {
            drawCellGrid(column, row);
        }
        return;
    }
    const CellState cell = cellState(image, column, row);
    const AttributeColours attribute = decodeAttribute(cell.attribute);
    if (screenLook().brushColumns) {
        drawBrushColumns(screenLook().brush);
    } else {
        drawColourColumns(attribute.bright, attribute.ink, attribute.paper);
    }
    const CellColours colours = lookColours(attribute);
    for (int line = 0; line < CellLines; ++line) {
        const std::uint8_t pattern = cell.pattern[static_cast<std::size_t>(line)];
        for (int bit = 0; bit < CellWidth; ++bit) {
            const bool set = (pattern & pixelMask(bit)) != 0;
            setFramebufferColour(set ? colours.ink : colours.paper);
            drawZoomPixel(bit, line);
        }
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
    ViewColours colours(mode);
    for (int row = 0; row < ScreenRows; ++row) {
        drawViewCells<ScreenColumns>(image, 0, row, colours);
    }
    // Each cell's dots lie on its own pixels, so they may come after all the cells.
    if (mode != CellDrawMode::Zoom && screenLook().grid) {
        drawGrid();
    }
}

void drawLoadedScreenView(const ScreenImage& image)
{
    static ViewImage<ScreenColumns, 1> line;
    for (int y = 0; y < ScreenPixelHeight; ++y) {
        for (int column = 0; column < ScreenColumns; ++column) {
            const CellColours colours = lookColours(attributeColoursAt(image, column, y));
            line.writeLine(column, 0,
                           image.bitmap[static_cast<std::size_t>(y * BitmapRowBytes + column)],
                           colours);
        }
        line.put(ScreenViewLeft, screenViewY(y));
    }
    if (screenLook().grid) {
        drawGrid();
    }
}

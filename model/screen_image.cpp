// The screen image, the cell clipboard and the cell operations that edit them.
#include "model/screen_image.h"

#include <algorithm>
#include <new>

ScreenImage screenImage;
CellClipboard cellClipboard;

namespace {

constexpr std::uint8_t LeftmostPixelMask = 0x80;
constexpr std::uint8_t BlankPattern = 0x00;

std::uint8_t& cellAttribute(int column, int row)
{
    return screenImage.attributes[cellAttributeIndex(column, row)];
}

std::uint8_t& cellLine(int column, int row, int line)
{
    return screenImage.bitmap[cellLineIndex(column, row, line)];
}

}  // namespace

bool allocateScreenImage()
{
    screenImage.bitmap.reset(new (std::nothrow) std::uint8_t[BitmapBytes]);
    if (!screenImage.bitmap)
        return false;
    screenImage.attributes.reset(new (std::nothrow) std::uint8_t[AttributeBytes]);
    return screenImage.attributes != nullptr;
}

void blankScreenImage()
{
    std::fill_n(screenImage.bitmap.get(), BitmapBytes, BlankPattern);
    std::fill_n(screenImage.attributes.get(), AttributeBytes, BlankAttribute);
}

void setCellPixel(int column, int row, int bit, int line, int value)
{
    std::uint8_t& pattern = cellLine(column, row, line);
    const auto mask = static_cast<std::uint8_t>(LeftmostPixelMask >> bit);
    if (value == 0)
        pattern = static_cast<std::uint8_t>(pattern & ~mask);
    else if (value == 1)
        pattern = static_cast<std::uint8_t>(pattern | mask);
}

void invertCell(int column, int row)
{
    for (int line = 0; line < CellLines; ++line) {
        std::uint8_t& pattern = cellLine(column, row, line);
        pattern = static_cast<std::uint8_t>(~pattern);
    }
}

void copyCell(int column, int row)
{
    for (int line = 0; line < CellLines; ++line)
        cellClipboard.pattern[line] = cellLine(column, row, line);
    cellClipboard.attribute = cellAttribute(column, row);
}

void pasteCell(int column, int row)
{
    for (int line = 0; line < CellLines; ++line)
        cellLine(column, row, line) = cellClipboard.pattern[line];
    cellAttribute(column, row) = cellClipboard.attribute;
}

void setCellPaper(int column, int row, int colour)
{
    std::uint8_t& attribute = cellAttribute(column, row);
    attribute =
        static_cast<std::uint8_t>((attribute & ~AttributePaper) | (colour << AttributePaperShift));
}

void setCellInk(int column, int row, int colour)
{
    std::uint8_t& attribute = cellAttribute(column, row);
    attribute = static_cast<std::uint8_t>((attribute & ~AttributeInk) | colour);
}

void toggleCellBright(int column, int row)
{
    std::uint8_t& attribute = cellAttribute(column, row);
    // Turning bright off takes flash with it; turning it on leaves flash alone.
    if (attribute & AttributeBright)
        attribute = static_cast<std::uint8_t>(attribute & (AttributeInk | AttributePaper));
    else
        attribute = static_cast<std::uint8_t>(attribute | AttributeBright);
}

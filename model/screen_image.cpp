// SPDX-License-Identifier: GPL-2.0-or-later
// The cell operations on a screen image and its clipboard.
#include "model/screen_image.h"

namespace {

constexpr std::uint8_t LeftmostPixelMask = 0x80;
constexpr std::uint8_t BlankPattern = 0x00;

std::uint8_t& cellAttribute(ScreenImage& image, int column, int row)
{
    return image.attributes[cellAttributeIndex(column, row)];
}

std::uint8_t& cellLine(ScreenImage& image, int column, int row, int line)
{
    return image.bitmap[cellLineIndex(column, row, line)];
}

}  // namespace

void blankScreenImage(ScreenImage& image)
{
    image.bitmap.fill(BlankPattern);
    image.attributes.fill(BlankAttribute);
}

void setCellPixel(ScreenImage& image, int column, int row, int bit, int line, int value)
{
    std::uint8_t& pattern = cellLine(image, column, row, line);
    const auto mask = static_cast<std::uint8_t>(LeftmostPixelMask >> bit);
    if (value == 0)
        pattern = static_cast<std::uint8_t>(pattern & ~mask);
    else if (value == 1)
        pattern = static_cast<std::uint8_t>(pattern | mask);
}

void invertCell(ScreenImage& image, int column, int row)
{
    for (int line = 0; line < CellLines; ++line) {
        std::uint8_t& pattern = cellLine(image, column, row, line);
        pattern = static_cast<std::uint8_t>(~pattern);
    }
}

void copyCell(const ScreenImage& image, int column, int row, CellClipboard& clipboard)
{
    for (int line = 0; line < CellLines; ++line)
        clipboard.pattern[line] = image.bitmap[cellLineIndex(column, row, line)];
    clipboard.attribute = image.attributes[cellAttributeIndex(column, row)];
}

void pasteCell(ScreenImage& image, int column, int row, const CellClipboard& clipboard)
{
    for (int line = 0; line < CellLines; ++line)
        cellLine(image, column, row, line) = clipboard.pattern[line];
    cellAttribute(image, column, row) = clipboard.attribute;
}

void setCellPaper(ScreenImage& image, int column, int row, int colour)
{
    std::uint8_t& attribute = cellAttribute(image, column, row);
    attribute =
        static_cast<std::uint8_t>((attribute & ~AttributePaper) | (colour << AttributePaperShift));
}

void setCellInk(ScreenImage& image, int column, int row, int colour)
{
    std::uint8_t& attribute = cellAttribute(image, column, row);
    attribute = static_cast<std::uint8_t>((attribute & ~AttributeInk) | colour);
}

void toggleCellBright(ScreenImage& image, int column, int row)
{
    std::uint8_t& attribute = cellAttribute(image, column, row);
    // Turning bright off takes flash with it; turning it on leaves flash alone.
    if (attribute & AttributeBright)
        attribute = static_cast<std::uint8_t>(attribute & (AttributeInk | AttributePaper));
    else
        attribute = static_cast<std::uint8_t>(attribute | AttributeBright);
}

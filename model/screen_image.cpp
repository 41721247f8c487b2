// SPDX-License-Identifier: GPL-2.0-or-later
// The cell operations on a screen image.
#include "model/screen_image.h"

#include "platform/byte_runs.h"

#include <cstddef>

namespace {

// Reads and edits a screen held as two flat arrays, one for pixels and one for colours. A cell's
// eight pattern bytes lie 32 bytes apart in the bitmap, so edits go through two helpers that
// return references into the image, and the index arithmetic stays in the header. Nothing here
// checks a range: a column, row, line or colour out of range reaches another cell, another field
// or memory past the array.
constexpr std::uint8_t BlankPattern = 0x00;

std::uint8_t& cellAttribute(ScreenImage& image, int column, int row)
{
    return image.attributes[static_cast<std::size_t>(cellAttributeIndex(column, row))];
}

std::uint8_t& cellLine(ScreenImage& image, int column, int row, int line)
{
    return image.bitmap[static_cast<std::size_t>(cellLineIndex(column, row, line))];
}

}  // namespace

bool ScreenImage::operator==(const ScreenImage& other) const
{
    // The attributes are compared only when the bitmaps match.
    return bytesEqual(bitmap.data(), other.bitmap.data(), bitmap.size()) &&
        bytesEqual(attributes.data(), other.attributes.data(), attributes.size());
}

AttributeColours attributeColoursAt(const ScreenImage& image, int column, int y)
{
    return decodeAttribute(image.attributes[static_cast<std::size_t>(attributeIndexAt(column, y))]);
}

bool pixelSet(const ScreenImage& image, PixelPoint point)
{
    // Pixel (10, 3) is in byte 3 * 32 + 1 = 97 under mask 0x80 >> 2 = 0x20.
    return (image.bitmap[static_cast<std::size_t>(bitmapIndexAt(point.x, point.y))] &
            pixelMask(point.x % CellWidth)) != 0;
}

CellState cellState(const ScreenImage& image, int column, int row)
{
    CellState state;
    for (int line = 0; line < CellLines; ++line) {
        state.pattern[static_cast<std::size_t>(line)] =
            image.bitmap[static_cast<std::size_t>(cellLineIndex(column, row, line))];
    }
    state.attribute = image.attributes[static_cast<std::size_t>(cellAttributeIndex(column, row))];
    return state;
}

void setCellState(ScreenImage& image, int column, int row, const CellState& state)
{
    for (int line = 0; line < CellLines; ++line) {
        cellLine(image, column, row, line) = state.pattern[static_cast<std::size_t>(line)];
    }
    cellAttribute(image, column, row) = state.attribute;
}

void blankScreenImage(ScreenImage& image)
{
    image.bitmap.fill(BlankPattern);
    image.attributes.fill(BlankAttribute);
}

void setCellPixel(ScreenImage& image, int column, int row, int bit, int line, int value)
{
    std::uint8_t& pattern = cellLine(image, column, row, line);
    const std::uint8_t mask = pixelMask(bit);
    // A value other than 0 or 1 leaves the pixel as it was.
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

void setCellPaper(ScreenImage& image, int column, int row, int colour)
{
    std::uint8_t& attribute = cellAttribute(image, column, row);
    // Paper 5 on 0x47 gives 0x47 | 0x28 = 0x6F. A colour above 7 would spill into bright and
    // flash.
    attribute =
        static_cast<std::uint8_t>((attribute & ~AttributePaper) | (colour << AttributePaperShift));
}

void setCellInk(ScreenImage& image, int column, int row, int colour)
{
    std::uint8_t& attribute = cellAttribute(image, column, row);
    // The colour is not masked, so one above 7 would change the paper bits.
    attribute = static_cast<std::uint8_t>((attribute & ~AttributeInk) | colour);
}

void toggleCellBright(ScreenImage& image, int column, int row)
{
    // Two toggles need not restore the byte: 0x87 becomes 0xC7, then 0x07.
    std::uint8_t& attribute = cellAttribute(image, column, row);
    // Turning bright off takes flash with it; turning it on leaves flash alone.
    if (attribute & AttributeBright)
        attribute = static_cast<std::uint8_t>(attribute & (AttributeInk | AttributePaper));
    else
        attribute = static_cast<std::uint8_t>(attribute | AttributeBright);
}

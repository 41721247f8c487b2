// SPDX-License-Identifier: GPL-2.0-or-later
// A block of cells as a plane of pixel rows, shifted and masked, then walked in a layout.
#include "codecs/code_export.h"

namespace {

// One copy of the block's pixels, a byte wider when shifted: rows of `width` bytes.
struct Plane {
    // Counted in bytes, not pixels: a block 2 cells wide gives rows of 2 bytes, or 3 once there
    // are shifted copies.
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> bytes;

    // Here x is a byte column and y a pixel row. Neither is range-checked, so walk has to be given
    // the same width and height the plane was packed with.
    std::uint8_t at(int x, int y) const { return bytes[static_cast<std::size_t>(y * width + x)]; }
};

// Rows lie one after another from the top, BitmapRowBytes apart, and bit 7 is the leftmost pixel
// of a byte. For x = 10 that means byte 1 of the row, shifted right by 5. Coordinates are not
// checked, so the block must satisfy regionOnScreen.
bool pixelOf(const ScreenImage& image, int x, int y)
{
    const std::uint8_t byte = image.bitmap[static_cast<std::size_t>(y * BitmapRowBytes + x / 8)];
    return (byte >> (7 - x % 8)) & 1;
}

// The block's pixels (true set) on a grid `extra` pixels wider to the right.
std::vector<bool> regionPixels(const ScreenImage& image, const CellRegion& region, int extra)
{
    const int width = region.width * 8 + extra;
    const int height = region.height * CellLines;
    std::vector<bool> pixels(static_cast<std::size_t>(width * height), false);
    // Only the block's own columns are copied. The extra ones stay clear, which leaves room for an
    // auto mask to grow into and for the copies to move right.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < region.width * 8; ++x)
            pixels[static_cast<std::size_t>(y * width + x)] =
                pixelOf(image, region.column * 8 + x, region.row * CellLines + y);
    return pixels;
}

// Set pixels and their eight neighbours.
std::vector<bool> grown(const std::vector<bool>& pixels, int width, int height)
{
    // The result goes into a second grid: growing in place would let freshly set pixels spread
    // again to their own neighbours.
    std::vector<bool> opaque(pixels.size(), false);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            bool any = false;
            for (int dy = -1; dy <= 1 && !any; ++dy)
                for (int dx = -1; dx <= 1 && !any; ++dx) {
                    const int nx = x + dx;
                    const int ny = y + dy;
                    // Neighbours off the grid count as clear. The test on nx is needed because
                    // index arithmetic alone would wrap x = -1 onto the last pixel of the row
                    // above.
                    any = nx >= 0 && ny >= 0 && nx < width && ny < height &&
                        pixels[static_cast<std::size_t>(ny * width + nx)];
                }
            opaque[static_cast<std::size_t>(y * width + x)] = any;
        }
    return opaque;
}

// Packs pixels shifted right by `shift` into bytes of a plane `byteWidth` wide; `set`
// gives the bit value of a true pixel, the rest take the other.
Plane packed(const std::vector<bool>& pixels, int pixelWidth, int height, int shift, int byteWidth,
             bool set)
{
    Plane plane{byteWidth, height,
                std::vector<std::uint8_t>(static_cast<std::size_t>(byteWidth * height))};
    for (int y = 0; y < height; ++y)
        for (int b = 0; b < byteWidth; ++b) {
            int byte = 0;
            for (int bit = 0; bit < 8; ++bit) {
                // Maps an output bit back to its source pixel. With a shift of 2, the first two
                // bits of a row ask for x = -2 and -1, which lie outside the grid and count as not
                // set.
                const int x = b * 8 + bit - shift;
                const bool on = x >= 0 && x < pixelWidth &&
                    pixels[static_cast<std::size_t>(y * pixelWidth + x)];
                // With `set` true a lit pixel gives 1, as data needs. With `set` false an opaque
                // pixel gives 0 and everything else 1, so the bits vacated by a shift come out
                // transparent in a mask and blank in the data.
                byte = byte << 1 | (on == set ? 1 : 0);
            }
            plane.bytes[static_cast<std::size_t>(y * byteWidth + b)] =
                static_cast<std::uint8_t>(byte);
        }
    return plane;
}

// Column and row count from the block's top left cell, not from the screen's.
std::uint8_t attributeOf(const ScreenImage& image, const CellRegion& region, int column, int row)
{
    return image.attributes[static_cast<std::size_t>(
        cellAttributeIndex(region.column + column, region.row + row))];
}

// Walks one copy's positions in the layout; `unitDone` runs after each cell (cells),
// cell row (rows) or byte column (columns) with that unit's number.
template <typename Visit, typename UnitDone>
void walk(ByteLayout layout, int width, int height, Visit visit, UnitDone unitDone)
{
    // The unit number tells the callback which layout is running: cells pass both column and row,
    // rows pass -1 as the column, columns pass -1 as the row. Here width is in bytes and height in
    // pixel rows.
    switch (layout) {
    case ByteLayout::Cells:
        for (int row = 0; row < height / CellLines; ++row)
            for (int column = 0; column < width; ++column) {
                for (int line = 0; line < CellLines; ++line)
                    visit(column, row * CellLines + line);
                unitDone(column, row);
            }
        break;
    case ByteLayout::Rows:
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x)
                visit(x, y);
            // A cell row is complete after its last pixel line, so attributes land between cell
            // rows and not between pixel rows.
            if (y % CellLines == CellLines - 1)
                unitDone(-1, y / CellLines);
        }
        break;
    case ByteLayout::Columns:
        for (int x = 0; x < width; ++x) {
            for (int y = 0; y < height; ++y)
                visit(x, y);
            unitDone(x, -1);
        }
        break;
    }
}

}  // namespace

bool regionOnScreen(const CellRegion& region)
{
    // Column plus width is one past the last cell, hence <=: a block may end flush with the
    // screen's right or bottom edge.
    return region.column >= 0 && region.row >= 0 && region.width >= 1 && region.height >= 1 &&
        region.column + region.width <= ScreenColumns && region.row + region.height <= ScreenRows;
}

AttributePlacement attributePlacementOf(const SpriteLayout& layout)
{
    // A shifted copy's cells straddle the block's, so its attributes can only follow as a block.
    if (layout.attributes &&
        (*layout.attributes != AttributePlacement::Cells || layout.shifts == 1))
        return *layout.attributes;
    // Reached when no placement is set, or when Cells was asked for together with shifts. A
    // request for Cells with 4 shifts thus becomes Block, while None and Block are kept as given.
    return layout.layout == ByteLayout::Cells && layout.shifts == 1 ? AttributePlacement::Cells
                                                                    : AttributePlacement::Block;
}

std::vector<std::uint8_t> spriteBytes(const ScreenImage& image, const SpriteLayout& layout,
                                      const ScreenImage* maskPicture)
{
    const CellRegion& region = layout.region;
    const bool shifted = layout.shifts > 1;
    // One spare byte column is enough: the largest shift is 7, and an auto mask reaches one pixel
    // past the block, so its last pixel lands exactly on bit 0 of the extra byte.
    const int extra = shifted ? 8 : 0;
    const int pixelWidth = region.width * 8 + extra;
    const int height = region.height * CellLines;
    const int byteWidth = region.width + (shifted ? 1 : 0);
    const AttributePlacement attributes = attributePlacementOf(layout);

    const std::vector<bool> pixels = regionPixels(image, region, extra);
    std::vector<bool> opaque;
    // The mask is grown once, before shifting, so each copy's mask moves together with its data. A
    // picture mask is taken as drawn, without growing.
    if (layout.mask == MaskSource::Auto)
        opaque = grown(pixels, pixelWidth, height);
    else if (layout.mask == MaskSource::Picture && maskPicture != nullptr)
        opaque = regionPixels(*maskPicture, region, extra);

    std::vector<std::uint8_t> bytes;
    for (int copy = 0; copy < layout.shifts; ++copy) {
        // For 4 copies this gives shifts of 0, 2, 4 and 6 pixels; for 2 copies, 0 and 4.
        const int shift = copy * 8 / layout.shifts;
        const Plane data = packed(pixels, pixelWidth, height, shift, byteWidth, true);
        Plane mask;
        if (layout.mask != MaskSource::None)
            mask = packed(opaque, pixelWidth, height, shift, byteWidth, false);
        // Holds this copy's mask bytes for the Block order. They are collected in the same walk as
        // the data, so both runs follow the same layout.
        std::vector<std::uint8_t> masks;
        walk(
            layout.layout, byteWidth, height,
            [&](int x, int y) {
                const bool withMask = layout.mask != MaskSource::None;
                if (withMask && layout.maskOrder == MaskOrder::Before)
                    bytes.push_back(mask.at(x, y));
                bytes.push_back(data.at(x, y));
                if (withMask && layout.maskOrder == MaskOrder::After)
                    bytes.push_back(mask.at(x, y));
                if (withMask && layout.maskOrder == MaskOrder::Block)
                    masks.push_back(mask.at(x, y));
            },
            [&](int column, int row) {
                // Past this test there is a single unshifted copy, as attributePlacementOf
                // guarantees, so byte columns and cell columns are the same and index the block
                // directly.
                if (attributes != AttributePlacement::Cells)
                    return;
                if (row < 0) {
                    for (int r = 0; r < region.height; ++r)
                        bytes.push_back(attributeOf(image, region, column, r));
                } else if (column < 0) {
                    for (int c = 0; c < region.width; ++c)
                        bytes.push_back(attributeOf(image, region, c, row));
                } else {
                    bytes.push_back(attributeOf(image, region, column, row));
                }
            });
        // Empty unless the mask order is Block. It goes inside the loop so that each copy is
        // followed by its own masks.
        bytes.insert(bytes.end(), masks.begin(), masks.end());
    }
    // Written once after all the copies, row by row: shifting moves pixels but leaves the block's
    // attributes unchanged.
    if (attributes == AttributePlacement::Block)
        for (int row = 0; row < region.height; ++row)
            for (int column = 0; column < region.width; ++column)
                bytes.push_back(attributeOf(image, region, column, row));
    return bytes;
}

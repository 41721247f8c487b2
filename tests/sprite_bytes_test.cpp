// SPDX-License-Identifier: GPL-2.0-or-later
// The sprite bytes of small blocks, worked out by hand: layouts, masks, shifted copies and
// where the attributes go.
#include "codecs/code_export.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Cells (0,0) and (1,0): a single pixel at the right edge of cell 0's line 2, cell 1's
// lines all 0xF0; attributes 0x47 and 0x38.
ScreenImage twoCells()
{
    ScreenImage image;
    image.bitmap[2 * BitmapRowBytes] = 0x01;
    for (int line = 0; line < CellLines; ++line)
        image.bitmap[static_cast<std::size_t>(line * BitmapRowBytes + 1)] = 0xF0;
    image.attributes[0] = 0x47;
    image.attributes[1] = 0x38;
    return image;
}

SpriteLayout blockOf(int width, int height)
{
    SpriteLayout layout;
    layout.region = {0, 0, width, height};
    return layout;
}

TEST(SpriteBytes, LayoutsWalkTheBlockInTheirOrder)
{
    const ScreenImage image = twoCells();
    SpriteLayout layout = blockOf(2, 1);
    EXPECT_EQ(spriteBytes(image, layout),
              (Bytes{0, 0, 1, 0, 0, 0, 0, 0, 0x47, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0,
                     0x38}));
    layout.layout = ByteLayout::Rows;
    layout.attributes = AttributePlacement::Cells;
    EXPECT_EQ(spriteBytes(image, layout),
              (Bytes{0, 0xF0, 0, 0xF0, 1, 0xF0, 0, 0xF0, 0, 0xF0, 0, 0xF0, 0, 0xF0, 0, 0xF0, 0x47,
                     0x38}));
    layout.layout = ByteLayout::Columns;
    layout.attributes = AttributePlacement::Block;
    EXPECT_EQ(spriteBytes(image, layout),
              (Bytes{0, 0, 1, 0, 0, 0, 0, 0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0x47,
                     0x38}));
}

TEST(SpriteBytes, AutoMaskIsOpaqueOnSetPixelsAndTheirNeighbours)
{
    const ScreenImage image = twoCells();
    SpriteLayout layout = blockOf(2, 1);
    layout.layout = ByteLayout::Rows;
    layout.mask = MaskSource::Auto;
    layout.maskOrder = MaskOrder::Block;
    layout.attributes = AttributePlacement::None;
    const Bytes bytes = spriteBytes(image, layout);
    ASSERT_EQ(bytes.size(), 32u);
    // Line 2's lone pixel at x 7 makes x 6..8 opaque on lines 1..3; cell 1's 0xF0 makes
    // x 7..12 opaque on every line.
    const Bytes masks(bytes.begin() + 16, bytes.end());
    EXPECT_EQ(masks,
              (Bytes{0xFE, 0x07, 0xFC, 0x07, 0xFC, 0x07, 0xFC, 0x07, 0xFE, 0x07, 0xFE, 0x07, 0xFE,
                     0x07, 0xFE, 0x07}));
}

TEST(SpriteBytes, MaskBytesGoBeforeOrAfterTheirData)
{
    ScreenImage image;
    image.bitmap[0] = 0x18;
    ScreenImage maskPicture;
    maskPicture.bitmap[0] = 0x3C;
    SpriteLayout layout = blockOf(1, 1);
    layout.mask = MaskSource::Picture;
    layout.attributes = AttributePlacement::None;
    Bytes bytes = spriteBytes(image, layout, &maskPicture);
    ASSERT_EQ(bytes.size(), 16u);
    EXPECT_EQ(bytes[0], 0xC3);
    EXPECT_EQ(bytes[1], 0x18);
    EXPECT_EQ(bytes[2], 0xFF);
    layout.maskOrder = MaskOrder::After;
    bytes = spriteBytes(image, layout, &maskPicture);
    EXPECT_EQ(bytes[0], 0x18);
    EXPECT_EQ(bytes[1], 0xC3);
}

TEST(SpriteBytes, ShiftedCopiesAreAByteWiderAndMoveRight)
{
    ScreenImage image;
    image.bitmap[0] = 0x81;
    image.attributes[0] = 0x07;
    SpriteLayout layout = blockOf(1, 1);
    layout.layout = ByteLayout::Rows;
    layout.shifts = 4;
    const Bytes bytes = spriteBytes(image, layout);
    ASSERT_EQ(bytes.size(), 4u * 2 * 8 + 1);
    // Copy k shifted 2k pixels: its top row's two bytes.
    const Bytes tops[] = {{0x81, 0x00}, {0x20, 0x40}, {0x08, 0x10}, {0x02, 0x04}};
    for (std::size_t copy = 0; copy < 4; ++copy) {
        EXPECT_EQ(bytes[copy * 16], tops[copy][0]) << copy;
        EXPECT_EQ(bytes[copy * 16 + 1], tops[copy][1]) << copy;
    }
    EXPECT_EQ(bytes.back(), 0x07);  // one attribute block for all the copies
}

TEST(SpriteBytes, RegionStartsAtItsCell)
{
    ScreenImage image;
    image.bitmap[static_cast<std::size_t>(cellLineIndex(31, 23, 7))] = 0xAA;
    image.attributes[static_cast<std::size_t>(cellAttributeIndex(31, 23))] = 0x42;
    SpriteLayout layout;
    layout.region = {31, 23, 1, 1};
    EXPECT_EQ(spriteBytes(image, layout), (Bytes{0, 0, 0, 0, 0, 0, 0, 0xAA, 0x42}));
    EXPECT_TRUE(regionOnScreen(layout.region));
    EXPECT_FALSE(regionOnScreen({31, 23, 2, 1}));
    EXPECT_FALSE(regionOnScreen({0, 0, 0, 1}));
}

}  // namespace

// SPDX-License-Identifier: GPL-2.0-or-later
// Each transform of the display's layout undoes its other direction on every pixel it
// covers, and the cells and pixels of the model answer for the pixel that holds them.
#include "support/screen_printing.h"

#include "display/display_layout.h"
#include "model/screen_image.h"

#include <gtest/gtest.h>

namespace {

// Runs the display's mappings there and back: a cell, a zoomed bit or line, or a swatch is turned
// into its position, and positions inside its block must turn back into the same index. The end of
// the last block is then held against the edge of its area, so a wrong size or offset shows up.
// The remaining tests fill a ScreenImage by hand and check the colours and pixels read from it,
// and the text it prints as.
TEST(DisplayTransforms, EveryPixelOfACellsBlockShowsThatCell)
{
    for (int row = 0; row < ScreenRows; ++row) {
        for (int column = 0; column < ScreenColumns; ++column) {
            const int left = cellViewLeft(column);
            const int top = cellViewTop(row);
            ASSERT_EQ(left, screenViewX(column * CellWidth));
            ASSERT_EQ(top, screenViewY(row * CellLines));
            for (int d : {0, CellViewSize - 1}) {
                ASSERT_EQ(cellInScreenView(left + d, top + d), (CellPosition{column, row}));
            }
        }
    }
    EXPECT_EQ(cellViewLeft(ScreenColumns) - 1, ScreenViewRight);
    EXPECT_EQ(cellViewTop(ScreenRows) - 1, ScreenViewBottom);
}

TEST(DisplayTransforms, EveryPixelOfAZoomBlockShowsItsBitAndLine)
{
    // One loop serves bits and lines alike because a cell is as many pixels wide as it has lines.
    for (int n = 0; n < CellWidth; ++n) {
        for (int d = 0; d < ZoomScale; ++d) {
            ASSERT_EQ(zoomBitAt(zoomPixelLeft(n) + d), n);
            ASSERT_EQ(zoomLineAt(zoomPixelTop(n) + d), n);
        }
    }
    EXPECT_EQ(zoomPixelLeft(CellWidth) - 1, ZoomViewRight);
    EXPECT_EQ(zoomPixelTop(CellLines) - 1, ZoomViewBottom);
}

TEST(DisplayTransforms, EveryRowOfASwatchPicksItsColour)
{
    for (int colour = 0; colour < SwatchCount; ++colour) {
        for (int d = 0; d < SwatchHeight; ++d) {
            ASSERT_EQ(swatchAt(swatchTop(colour) + d), colour);
        }
    }
    // The region's bottom is exclusive: it equals the top that a swatch after the last one would
    // have.
    EXPECT_EQ(swatchTop(SwatchCount), ColourColumnsRegion.bottom);
}

TEST(DisplayTransforms, EachPixelRowTakesTheAttributeOfItsCell)
{
    ScreenImage image;
    // Bright red on blue above, flashing yellow on white below.
    image.attributes[static_cast<std::size_t>(cellAttributeIndex(5, 0))] = 0x4A;
    // 0x4A is 01 001 010 in binary: bright, paper 1, ink 2. 0xBE is 10 111 110: flash, paper 7,
    // ink 6.
    image.attributes[static_cast<std::size_t>(cellAttributeIndex(5, 1))] = 0xBE;
    for (int y = 0; y < 2 * CellLines; ++y) {
        const AttributeColours expected =
            y < CellLines ? AttributeColours{2, 1, 1} : AttributeColours{6, 7, 0, 1};
        ASSERT_EQ(attributeColoursAt(image, 5, y), expected) << "pixel row " << y;
    }
    // A set bit takes the ink, a clear one the paper.
    EXPECT_EQ(attributeColoursAt(image, 5, 0).of(true), 2);
    EXPECT_EQ(attributeColoursAt(image, 5, 0).of(false), 1);
}

TEST(DisplayTransforms, EachPixelIsOneBitOfItsRowsByteLeftmostFirst)
{
    ScreenImage image;
    image.bitmap[static_cast<std::size_t>(3 * BitmapRowBytes + 2)] = 0x81;  // pixels 16 and 23
    for (int x = 0; x < ScreenPixelWidth; ++x) {
        ASSERT_EQ(pixelSet(image, {x, 3}), x == 16 || x == 23) << "pixel " << x;
        // The row above must stay clear, which catches a wrong row stride.
        ASSERT_FALSE(pixelSet(image, {x, 2})) << "pixel " << x;
    }
}

TEST(DisplayTransforms, AScreenShowsTheCellsThatDifferFromMost)
{
    ScreenImage image;
    image.attributes.fill(BlankAttribute);
    // The last pattern line of the last cell, so 767 of the 768 cells still share one state.
    image.bitmap[static_cast<std::size_t>(cellLineIndex(31, 23, 7))] = 0x3C;
    EXPECT_EQ(
        testing::PrintToString(image),
        "{767 cells: pattern 00 00 00 00 00 00 00 00 attribute 38; (31, 23): pattern 00 00 00 "
        "00 00 00 00 3C attribute 38}");
}

}  // namespace

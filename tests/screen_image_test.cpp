// SPDX-License-Identifier: GPL-2.0-or-later
// Tests of the screen image's cell operations and the cell clipboard.
#include "model/screen_image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace {

// Filler for all cells, different from the blank values 0x00 and 0x38, so that a stray write of
// those is seen.
constexpr std::uint8_t FillerPattern = 0x5A;
constexpr std::uint8_t FillerAttribute = 0x29;

ScreenImage screenImage;
CellClipboard cellClipboard;

// The image and clipboard are shared by all the tests here. SetUp refills the image and keeps a
// copy of the clipboard, and TearDown puts the clipboard back, so no test depends on the order in
// which they run.
class ScreenImageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::fill_n(screenImage.bitmap.data(), BitmapBytes, FillerPattern);
        std::fill_n(screenImage.attributes.data(), AttributeBytes, FillerAttribute);
        savedClipboard_ = cellClipboard;
    }
    void TearDown() override { cellClipboard = savedClipboard_; }

    static std::vector<std::uint8_t> bitmapCopy()
    {
        return {screenImage.bitmap.data(), screenImage.bitmap.data() + BitmapBytes};
    }
    static std::vector<std::uint8_t> attributesCopy()
    {
        return {screenImage.attributes.data(), screenImage.attributes.data() + AttributeBytes};
    }
    static void setCellPattern(int column, int row,
                               const std::array<std::uint8_t, CellLines>& lines)
    {
        for (int k = 0; k < CellLines; ++k)
            screenImage.bitmap[row * 256 + k * 32 + column] = lines[k];
    }
    static std::array<std::uint8_t, CellLines> cellPattern(int column, int row)
    {
        std::array<std::uint8_t, CellLines> lines{};
        for (int k = 0; k < CellLines; ++k)
            lines[k] = screenImage.bitmap[row * 256 + k * 32 + column];
        return lines;
    }

private:
    CellClipboard savedClipboard_;
};

// Attribute 0x38 has paper 7 and ink 0 with bright and flash off. With no pixel set, only the
// paper colour shows.
TEST_F(ScreenImageTest, BlankImageIsAllPaperWhiteOnBlack)
{
    blankScreenImage(screenImage);

    for (int i = 0; i < 6144; ++i)
        ASSERT_EQ(screenImage.bitmap[i], 0x00) << "bitmap byte " << i;
    for (int i = 0; i < 768; ++i)
        ASSERT_EQ(screenImage.attributes[i], 0x38) << "attribute " << i;
}

// Bits count from the left, so bit n has the mask 0x80 >> n: clearing bit 3 takes 0x10 out of 0xFF
// and leaves 0xEF. The index is written out as a number and not computed, so that it checks the
// address arithmetic independently.
struct PixelCase {
    const char* what;
    int column, row, bit, line, value;
    int index;  // bitmap byte of the pixel
    std::uint8_t before, after;
};

// A value of 0 clears and 1 sets; the last three cases show that other values leave the byte
// alone, whether the pixel was set or clear.
TEST_F(ScreenImageTest, SetCellPixelChangesOnlyItsBit)
{
    const PixelCase cases[] = {
        {"bit 0 is the leftmost pixel", 3, 2, 0, 5, 1, 675, 0x00, 0x80},
        {"bit 7 is the rightmost pixel", 3, 2, 7, 5, 1, 675, 0x00, 0x01},
        {"line 0 is the top byte of cell (0, 0)", 0, 0, 0, 0, 1, 0, 0x00, 0x80},
        {"last line of the last cell", 31, 23, 7, 7, 1, 6143, 0x00, 0x01},
        {"line 1 is 32 bytes on", 31, 0, 4, 1, 1, 63, 0x00, 0x08},
        {"clearing a set pixel", 10, 12, 3, 2, 0, 3146, 0xFF, 0xEF},
        {"setting a set pixel", 10, 12, 3, 2, 1, 3146, 0xFF, 0xFF},
        {"clearing a clear pixel", 10, 12, 3, 2, 0, 3146, 0x00, 0x00},
        {"value 2 does not set", 10, 12, 3, 2, 2, 3146, 0x00, 0x00},
        {"value 2 does not clear", 10, 12, 3, 2, 2, 3146, 0xFF, 0xFF},
        {"value -1 does not clear", 10, 12, 3, 2, -1, 3146, 0xFF, 0xFF},
    };
    for (const PixelCase& c : cases) {
        SCOPED_TRACE(c.what);
        screenImage.bitmap[c.index] = c.before;
        // Taken after the starting byte is in place, so the expected image differs from the
        // current one in the tested byte alone.
        std::vector<std::uint8_t> expected = bitmapCopy();
        expected[c.index] = c.after;
        const std::vector<std::uint8_t> attributes = attributesCopy();

        setCellPixel(screenImage, c.column, c.row, c.bit, c.line, c.value);

        EXPECT_EQ(bitmapCopy(), expected);
        EXPECT_EQ(attributesCopy(), attributes);
        // Puts the filler back so that the next case again starts from a uniform image.
        screenImage.bitmap[c.index] = FillerPattern;
    }
}

// The operation is called with column and row only; a colour value, where there is one, is fixed
// inside the lambda.
struct AttributeCase {
    const char* what;
    std::uint8_t before;
    std::function<void(int, int)> operation;
    std::uint8_t after;
};

// In the attribute byte, ink is bits 0 to 2, paper bits 3 to 5, bright bit 6 and flash bit 7.
// Paper 2 on 0xC7 clears bits 3 to 5 and adds 2 << 3, giving 0xD7. Turning bright off also clears
// flash, so toggling twice does not restore a flashing cell: 0x85 becomes 0xC5 and then 0x05.
TEST_F(ScreenImageTest, AttributeOperationsKeepTheOtherFields)
{
    const auto bright = [](int column, int row) {
        toggleCellBright(screenImage, column, row);
    };
    const AttributeCase cases[] = {
        {"bright off drops flash", 0xC5, bright, 0x05},
        {"bright on keeps flash", 0x85, bright, 0xC5},
        {"bright on without flash", 0x38, bright, 0x78},
        {"bright twice drops flash", 0x85,
         [](int column, int row) {
             toggleCellBright(screenImage, column, row);
             toggleCellBright(screenImage, column, row);
         },
         0x05},
        {"paper 2 keeps flash, bright and ink", 0xC7,
         [](int column, int row) { setCellPaper(screenImage, column, row, 2); }, 0xD7},
        {"paper 0 on white paper", 0x3F,
         [](int column, int row) { setCellPaper(screenImage, column, row, 0); }, 0x07},
        {"ink 0 keeps flash, bright and paper", 0xFF,
         [](int column, int row) { setCellInk(screenImage, column, row, 0); }, 0xF8},
        {"ink 7 on black ink", 0x38,
         [](int column, int row) { setCellInk(screenImage, column, row, 7); }, 0x3F},
    };
    constexpr int column = 17;
    constexpr int row = 9;
    constexpr int index = 9 * 32 + 17;
    for (const AttributeCase& c : cases) {
        SCOPED_TRACE(c.what);
        screenImage.attributes[index] = c.before;
        std::vector<std::uint8_t> expected = attributesCopy();
        expected[index] = c.after;
        const std::vector<std::uint8_t> bitmap = bitmapCopy();

        c.operation(column, row);

        EXPECT_EQ(attributesCopy(), expected);
        EXPECT_EQ(bitmapCopy(), bitmap);
        screenImage.attributes[index] = FillerAttribute;
    }
}

TEST_F(ScreenImageTest, InvertComplementsThePatternOnly)
{
    // Bytes such as 0x12 tell a complement (0xED) from a mirrored byte (0x48), which 0x0F and 0xF0
    // alone could not do.
    setCellPattern(4, 20, {0x00, 0xFF, 0x0F, 0xF0, 0x81, 0x7E, 0x12, 0xED});
    screenImage.attributes[20 * 32 + 4] = 0xC5;
    std::vector<std::uint8_t> expected = bitmapCopy();
    const std::array<std::uint8_t, CellLines> inverted = {0xFF, 0x00, 0xF0, 0x0F,
                                                          0x7E, 0x81, 0xED, 0x12};
    for (int k = 0; k < CellLines; ++k)
        expected[20 * 256 + k * 32 + 4] = inverted[k];
    const std::vector<std::uint8_t> attributes = attributesCopy();

    invertCell(screenImage, 4, 20);

    EXPECT_EQ(bitmapCopy(), expected);
    EXPECT_EQ(attributesCopy(), attributes);
}

// Uses the last cell, whose bottom line is byte 6143, the final one of the bitmap.
TEST_F(ScreenImageTest, InvertTwiceRestoresTheCell)
{
    setCellPattern(31, 23, {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80});
    const std::vector<std::uint8_t> bitmap = bitmapCopy();
    const std::vector<std::uint8_t> attributes = attributesCopy();

    invertCell(screenImage, 31, 23);
    invertCell(screenImage, 31, 23);

    EXPECT_EQ(bitmapCopy(), bitmap);
    EXPECT_EQ(attributesCopy(), attributes);
}

TEST_F(ScreenImageTest, PasteBeforeAnyCopyMakesABlackEmptyCell)
{
    // The clipboard is shared, so the state before any copy has to be set up by hand. Its pattern
    // and attribute are all zero, which means black ink on black paper.
    cellClipboard = CellClipboard{};

    setCellState(screenImage, 6, 3, cellClipboard);

    EXPECT_EQ(cellPattern(6, 3), (std::array<std::uint8_t, CellLines>{}));
    EXPECT_EQ(screenImage.attributes[3 * 32 + 6], 0x00);
}

// Pasting twice from one copy shows that a paste does not use up the clipboard. The source cell
// must stay as it was too, since the expected images are copies of the whole screen with just the
// two targets changed.
TEST_F(ScreenImageTest, CopyThenPasteMovesTheWholeCellAndKeepsTheClipboard)
{
    const std::array<std::uint8_t, CellLines> pattern = {0x3C, 0x42, 0x81, 0xA5,
                                                         0x81, 0x99, 0x42, 0x3C};
    setCellPattern(0, 0, pattern);
    // This value has bright and flash set, so a paste that carried only the colours would fail.
    screenImage.attributes[0] = 0xC5;
    std::vector<std::uint8_t> expectedBitmap = bitmapCopy();
    std::vector<std::uint8_t> expectedAttributes = attributesCopy();
    for (int k = 0; k < CellLines; ++k) {
        expectedBitmap[7 * 256 + k * 32 + 12] = pattern[k];
        expectedBitmap[23 * 256 + k * 32 + 31] = pattern[k];
    }
    expectedAttributes[7 * 32 + 12] = 0xC5;
    expectedAttributes[23 * 32 + 31] = 0xC5;

    cellClipboard = cellState(screenImage, 0, 0);
    setCellState(screenImage, 12, 7, cellClipboard);
    setCellState(screenImage, 31, 23, cellClipboard);

    EXPECT_EQ(bitmapCopy(), expectedBitmap);
    EXPECT_EQ(attributesCopy(), expectedAttributes);
}

}  // namespace

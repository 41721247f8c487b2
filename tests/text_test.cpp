// SPDX-License-Identifier: GPL-2.0-or-later
// Dotted glyph and string drawing checked pixel by pixel on the framebuffer.
#include "display/text.h"

#include "platform/framebuffer.h"
#include "platform/graphics_surface.h"
#include "platform/scripted/scripted_backend.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace {

// Draws glyphs and strings and compares the framebuffer with dot patterns written out here. Each
// test starts on a screen filled with Backdrop, with Ink as the current colour; as Backdrop, Ink
// and 0 all differ, a pixel shows whether it was left alone, lit or cleared. cellIs checks the
// inside of one cell, while pixelsDifferingFrom counts changes over the whole screen against an
// earlier copy. Used together, they also show that nothing outside the cell was touched.
constexpr int Backdrop = 9;
constexpr int Ink = 14;

// Glyph rows as the font fixes them, so that expected pixels do not come from the table.
constexpr std::array<unsigned char, 7> CapitalA = {0x78, 0x88, 0x88, 0xF8, 0x88, 0x88, 0x00};
constexpr std::array<unsigned char, 7> CapitalO = {0xF8, 0x88, 0x88, 0x88, 0x88, 0xF8, 0x00};
constexpr std::array<unsigned char, 7> FullBlock = {0xD8, 0xD8, 0xD8, 0x00, 0xD8, 0xD8, 0xD8};

using Screen = std::array<std::array<std::uint8_t, ScreenWidth>, ScreenHeight>;

class TextDrawing : public testing::Test {
protected:
    void SetUp() override
    {
        scripted::reset();
        setVideoMode(VideoModeGraphics);
        setColour(Backdrop);
        drawRectangle(RectangleFilled, 0, 0, ScreenWidth - 1, ScreenHeight - 1);
        // Must follow the fill, which is drawn in the colour current at that time.
        setColour(Ink);
    }

    static int pixel(int x, int y) { return framebuffer().pixels[y][x]; }

    // The colour a pixel of a cell at (x, y) should have: Ink on a dot, 0 elsewhere.
    static int expectedInCell(const std::array<unsigned char, 7>& rows, int scale, int dx, int dy)
    {
        // A dot is one pixel at the top left of its scale by scale square: at scale 2, column 1 is
        // lit at dx 2 and dx 3 stays 0.
        if (dx % scale != 0 || dy % scale != 0) {
            return 0;
        }
        const int column = dx / scale;
        const int row = dy / scale;
        // Bit 7 is the leftmost column, so a row of 0x88 has dots in columns 0 and 4. Column 5 is
        // the gap to the next character and is never lit.
        return column < 5 && (rows[row] & (0x80 >> column)) != 0 ? Ink : 0;
    }

    // Checks every pixel of a cell that lies wholly on the screen.
    static testing::AssertionResult cellIs(const std::array<unsigned char, 7>& rows, int x, int y,
                                           int scale)
    {
        for (int dy = 0; dy < 7 * scale; ++dy) {
            for (int dx = 0; dx < 6 * scale; ++dx) {
                const int px = x + dx;
                const int py = y + dy;
                const int expected = expectedInCell(rows, scale, dx, dy);
                if (pixel(px, py) != expected) {
                    return testing::AssertionFailure()
                        << "pixel (" << px << ", " << py << ") is " << pixel(px, py)
                        << ", expected " << expected;
                }
            }
        }
        return testing::AssertionSuccess();
    }

    static int pixelsDifferingFrom(const Screen& before)
    {
        int count = 0;
        for (int y = 0; y < ScreenHeight; ++y) {
            for (int x = 0; x < ScreenWidth; ++x) {
                count += framebuffer().pixels[y][x] != before[y][x] ? 1 : 0;
            }
        }
        return count;
    }
};

struct ScaledCell {
    int x;
    int y;
    int scale;
};

// Each case gets its own fixture object, and so a freshly filled screen.
class TextGlyphAtScale : public TextDrawing, public testing::WithParamInterface<ScaledCell> { };

}  // namespace

TEST_P(TextGlyphAtScale, CapitalAIsSingleDotsScaleApartOnACellOfColourZero)
{
    const ScaledCell cell = GetParam();
    // A copy, not a reference, so the drawing below leaves it as it was.
    const Screen before = framebuffer().pixels;

    drawGlyph(cell.x, cell.y, 'A', cell.scale);

    EXPECT_TRUE(cellIs(CapitalA, cell.x, cell.y, cell.scale));
    // Every pixel of the cell changes, since neither Ink nor 0 equals Backdrop: at scale 2 that is
    // 12 * 14 = 168 pixels. A higher count would mean drawing outside the cell.
    EXPECT_EQ(pixelsDifferingFrom(before), 6 * cell.scale * 7 * cell.scale);
}

TEST_P(TextGlyphAtScale, SpaceClearsExactlyItsCell)
{
    const ScaledCell cell = GetParam();
    const Screen before = framebuffer().pixels;

    drawGlyph(cell.x, cell.y, ' ', cell.scale);

    // The empty braces give seven zero rows, so the whole cell is expected to be 0.
    EXPECT_TRUE(cellIs({}, cell.x, cell.y, cell.scale));
    EXPECT_EQ(pixelsDifferingFrom(before), 6 * cell.scale * 7 * cell.scale);
}

INSTANTIATE_TEST_SUITE_P(TextScales, TextGlyphAtScale,
                         testing::Values(ScaledCell{0, 0, 2}, ScaledCell{17, 33, 1},
                                         ScaledCell{300, 200, 5}),
                         [](const testing::TestParamInfo<ScaledCell>& caseInfo) {
                             // The scale alone tells the test names apart, so a new case needs a
                             // scale not used yet.
                             return "Scale" + std::to_string(caseInfo.param.scale);
                         });

TEST_F(TextDrawing, MediumShadeIsACheckerboardWithABlankSixthColumn)
{
    drawGlyph(40, 50, 177, 1);

    for (int row = 0; row < 7; ++row) {
        for (int column = 0; column < 6; ++column) {
            // Row 0 lights columns 0, 2 and 4, row 1 columns 1 and 3, and so on in turn.
            const bool lit = column < 5 && (row + column) % 2 == 0;
            EXPECT_EQ(pixel(40 + column, 50 + row), lit ? Ink : 0)
                << "column " << column << " row " << row;
        }
    }
}

TEST_F(TextDrawing, CodesOutsideTheTableChangeNoPixel)
{
    std::vector<int> codes;
    for (int code = 0; code < 32; ++code) {
        codes.push_back(code);
    }
    // Together with the loop above this tries 0 to 31 and 240 to 255, the codes on either side of
    // 32 to 239.
    for (int code = 240; code < 256; ++code) {
        codes.push_back(code);
    }
    const Screen before = framebuffer().pixels;

    for (int code : codes) {
        drawGlyph(20, 20, static_cast<unsigned char>(code), 2);
        EXPECT_EQ(pixelsDifferingFrom(before), 0) << "code " << code;
    }
}

TEST_F(TextDrawing, GlyphLeavesTheCurrentColourAsItFoundIt)
{
    // Codes 0 and 255 have no glyph, so the colour is checked both when something is drawn and
    // when nothing is.
    const std::array<std::pair<int, int>, 6> cases = {{
        {' ', 7},
        {'A', 0},
        {177, 15},
        {239, 12},
        {0, 3},
        {255, 5},
    }};
    for (const auto& [code, colour] : cases) {
        setColour(colour);

        drawGlyph(100, 100, static_cast<unsigned char>(code), 2);

        EXPECT_EQ(getColour(), colour) << "code " << code;
    }
}

TEST_F(TextDrawing, GlyphAtTheBottomRightCornerKeepsOnlyTheDotsOnTheScreen)
{
    const Screen before = framebuffer().pixels;

    drawGlyph(636, 475, 219, 1);

    // Columns 0..3 and rows 0..4 of the block are on the screen.
    for (int y = 475; y <= 479; ++y) {
        for (int x = 636; x <= 639; ++x) {
            const int row = y - 475;
            const int column = x - 636;
            const bool lit = (FullBlock[row] & (0x80 >> column)) != 0;
            EXPECT_EQ(pixel(x, y), lit ? Ink : 0) << x << ", " << y;
        }
    }
    // Exactly 20 changed pixels also rules out that the cut-off part wrapped round to another row
    // or column.
    EXPECT_EQ(pixelsDifferingFrom(before), 4 * 5);
}

TEST_F(TextDrawing, GlyphAtANegativePositionKeepsOnlyTheDotsOnTheScreen)
{
    const Screen before = framebuffer().pixels;

    drawGlyph(-2, -3, 'O', 1);

    // The cell covers x -2..3 and y -3..3; O's columns 2..4 and rows 3..5 are visible.
    const std::array<std::array<int, 4>, 4> expected = {{
        {0, 0, Ink, 0},
        {0, 0, Ink, 0},
        {Ink, Ink, Ink, 0},
        {0, 0, 0, 0},
    }};
    // Screen pixel (x, y) shows glyph column x + 2 and row y + 3, so x 2 is column 4, the right
    // side of the O, and x 3 is the blank column 5.
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            EXPECT_EQ(pixel(x, y), expected[y][x]) << x << ", " << y;
        }
    }
    EXPECT_EQ(pixelsDifferingFrom(before), 4 * 4);
}

TEST_F(TextDrawing, TextPlacesEachCharacterAtItsPen)
{
    // At scale 5 a cell is 6 * 5 = 30 pixels wide, so the A starts at 60 and the pen ends at 90,
    // left of the edge.
    const int result = drawText(30, 100, "OA", 5);

    EXPECT_EQ(result, 1);
    EXPECT_TRUE(cellIs(CapitalO, 30, 100, 5));
    EXPECT_TRUE(cellIs(CapitalA, 60, 100, 5));
}

TEST_F(TextDrawing, CodesOutsideTheTableStillAdvanceThePen)
{
    // The literal is split before the A because a hex escape takes in every hex digit that
    // follows, and A is one.
    const int result = drawText(10, 10,
                                "O\x01\xF5"
                                "A",
                                1);

    EXPECT_EQ(result, 1);
    EXPECT_TRUE(cellIs(CapitalO, 10, 10, 1));
    // The two codes without a glyph take x 16 to 27 and leave the backdrop there, rather than
    // clearing it as a space would. The A then starts at 10 + 3 * 6 = 28.
    for (int y = 10; y < 17; ++y) {
        for (int x = 16; x < 28; ++x) {
            EXPECT_EQ(pixel(x, y), Backdrop) << x << ", " << y;
        }
    }
    EXPECT_TRUE(cellIs(CapitalA, 28, 10, 1));
}

TEST_F(TextDrawing, TextLeavesTheCurrentColourAsItFoundIt)
{
    setColour(7);

    // Mixes codes that have a glyph with \x05, which has none.
    drawText(3, 4, "Tapix \xB1\x05", 1);

    EXPECT_EQ(getColour(), 7);
}

TEST_F(TextDrawing, LongestTitleFitsAndLastCellEndsAt638)
{
    // These 106 characters start at 3, so the last cell begins at 3 + 105 * 6 = 633 and the pen
    // ends at 639, one short of the edge.
    const std::string text = std::string(105, 'A') + "O";

    const int result = drawText(3, 4, text.c_str(), 1);

    EXPECT_EQ(result, 1);
    EXPECT_TRUE(cellIs(CapitalA, 627, 4, 1));
    EXPECT_TRUE(cellIs(CapitalO, 633, 4, 1));
}

TEST_F(TextDrawing, EmptyTextDrawsNothingAndReturnsOne)
{
    const Screen before = framebuffer().pixels;

    // The pen stays at 100, left of the edge, hence 1 although nothing is drawn.
    EXPECT_EQ(drawText(100, 100, "", 2), 1);
    EXPECT_EQ(pixelsDifferingFrom(before), 0);
}

TEST_F(TextDrawing, TextStartedAtOrBeyondTheRightEdgeDrawsNothingAndReturnsZero)
{
    const Screen before = framebuffer().pixels;

    EXPECT_EQ(drawText(640, 10, "AB", 1), 0);
    EXPECT_EQ(drawText(700, 10, "A", 5), 0);
    EXPECT_EQ(pixelsDifferingFrom(before), 0);
}

TEST_F(TextDrawing, ResultTellsWhetherThePenStayedLeftOf640)
{
    struct Case {
        int x;
        const char* text;
        int scale;
        int result;
    };
    // The pen ends at x + 6 * scale * length: 615 + 24 = 639 gives 1, while 616 + 24 = 640 gives
    // 0.
    const std::array<Case, 6> cases = {{
        {628, "AB", 1, 0},  // the last character brings the pen to exactly 640
        {627, "AB", 1, 1},
        {616, "AB", 2, 0},
        {615, "AB", 2, 1},
        {610, "A", 5, 0},
        {0, "ABC", 5, 1},
    }};
    for (const Case& c : cases) {
        EXPECT_EQ(drawText(c.x, 200, c.text, c.scale), c.result)
            << "\"" << c.text << "\" from x " << c.x << " at scale " << c.scale;
    }
}

TEST_F(TextDrawing, TextReachingTheEdgeIsDrawnWholeUpToIt)
{
    const int result = drawText(628, 300, "OA", 1);

    // The A fills x 634 to 639, the last columns of the screen, and the pen ends at 640. So 0 does
    // not mean that a character was cut off.
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(cellIs(CapitalO, 628, 300, 1));
    EXPECT_TRUE(cellIs(CapitalA, 634, 300, 1));
}

// SPDX-License-Identifier: GPL-2.0-or-later
// The font table checked against the rules its glyphs are drawn by, over every glyph.
#include "display/font5x7.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace {

// Checks a glyph table of seven row bytes per character code against drawing rules. Small helpers
// turn a code into a row byte, a whole glyph, a set of lit rows or columns, or a dot count, and
// the tests compare these with tables of exact bitmaps, shared bitmaps and box-drawing arms. Most
// rules run over whole ranges of codes and test both directions, so a glyph that breaks a rule and
// one wrongly listed as an exception both fail. A changed glyph may therefore need its entry in
// these tables changed too.
constexpr int Space = 32;
// The codes from 32 to 239 are 208 glyphs, or 1456 bytes of table. The helpers do not check their
// code, so loops must stay within these two bounds.
constexpr int LastCode = 239;

// Column 0 is the highest bit and column 4 is 0x08. For 'A', row 0 is at index (65 - 32) * 7 = 231
// and holds 0x78, so column 0 is dark and columns 1 to 4 are lit.
bool dot(int code, int row, int column)
{
    return (Font5x7[(code - Space) * 7 + row] & (0x80 >> column)) != 0;
}

// Gives the whole byte, including the three low bits that lie outside the five columns, so stray
// bits there can be noticed.
unsigned char rowByte(int code, int row)
{
    return Font5x7[(code - Space) * 7 + row];
}

// Returned as a std::array because that compares by value, which the equality checks need, and has
// an order, which lets a glyph be a map key.
std::array<unsigned char, 7> glyphRows(int code)
{
    std::array<unsigned char, 7> rows{};
    for (int row = 0; row < 7; ++row) {
        rows[row] = rowByte(code, row);
    }
    return rows;
}

// The lit columns of one row, and the lit rows of one column.
std::set<int> columnsIn(int code, int row)
{
    // A row of 0x88 gives {0, 4}. A dark row gives an empty set, which is how the box tests
    // express an edge that no line crosses.
    std::set<int> columns;
    for (int column = 0; column < 5; ++column) {
        if (dot(code, row, column)) {
            columns.insert(column);
        }
    }
    return columns;
}

// For 'A', column 0 gives {1, 2, 3, 4, 5}: its top row starts one column in, and its last row is
// blank.
std::set<int> rowsIn(int code, int column)
{
    std::set<int> rows;
    for (int row = 0; row < 7; ++row) {
        if (dot(code, row, column)) {
            rows.insert(row);
        }
    }
    return rows;
}

// Counts set bits in whole bytes, which equals the visible dots only as long as the low three bits
// are clear. The medium shade has four rows of three dots and three rows of two, so 18.
int dotCount(int code)
{
    int count = 0;
    for (int row = 0; row < 7; ++row) {
        count += std::popcount(rowByte(code, row));
    }
    return count;
}

// Both ends are included; a first code above the last gives an empty list.
std::vector<int> codeRange(int first, int last)
{
    std::vector<int> codes;
    for (int code = first; code <= last; ++code) {
        codes.push_back(code);
    }
    return codes;
}

std::vector<int> codesOf(const char* letters)
{
    std::vector<int> codes;
    for (const char* p = letters; *p != '\0'; ++p) {
        // Plain char may be signed, so the cast keeps a byte above 127 from becoming a negative
        // code and indexing before the table.
        codes.push_back(static_cast<unsigned char>(*p));
    }
    return codes;
}

// Code page 866 positions of the Cyrillic letters named in the rules.
constexpr int CyrillicCapitalA = 128;
constexpr int CyrillicCapitalDe = 132;
constexpr int CyrillicCapitalIe = 133;
constexpr int CyrillicCapitalEm = 140;
constexpr int CyrillicCapitalEn = 141;
constexpr int CyrillicCapitalO = 142;
constexpr int CyrillicCapitalEs = 145;
constexpr int CyrillicCapitalHa = 149;
constexpr int CyrillicCapitalTse = 150;
constexpr int CyrillicCapitalShcha = 153;
constexpr int CyrillicCapitalYa = 159;
constexpr int CyrillicSmallA = 160;
constexpr int CyrillicSmallBe = 161;
constexpr int CyrillicSmallDe = 164;
constexpr int CyrillicSmallIe = 165;
constexpr int CyrillicSmallZe = 167;
constexpr int CyrillicSmallShortI = 169;
constexpr int CyrillicSmallO = 174;
constexpr int CyrillicSmallPe = 175;
// The small letters come in two runs, 160 to 175 and 224 to 239, with the shades, box pieces and
// blocks between them. One range over all of them would take in glyphs that are not letters.
constexpr int CyrillicSmallEr = 224;
constexpr int CyrillicSmallTe = 226;
constexpr int CyrillicSmallU = 227;
constexpr int CyrillicSmallEf = 228;
constexpr int CyrillicSmallTse = 230;
constexpr int CyrillicSmallShcha = 233;
constexpr int CyrillicSmallYa = 239;

constexpr int LightShade = 176;
constexpr int MediumShade = 177;
constexpr int DarkShade = 178;
constexpr int BoxHorizontal = 196;
constexpr int DoubleHorizontal = 205;
constexpr int FullBlock = 219;
constexpr int LowerHalfBlock = 220;
constexpr int LeftHalfBlock = 221;
constexpr int RightHalfBlock = 222;
constexpr int UpperHalfBlock = 223;

// The arms of a box-drawing piece.
enum Line { None = 0, Single = 1, Double = 2 };

// Each arm tells what kind of line runs from the middle to that edge. Code 181 has single arms up
// and down, a double arm to the left and nothing to the right.
struct BoxPiece {
    int code;
    Line up;
    Line down;
    Line left;
    Line right;
};

// Code page 866, 179..218.
constexpr std::array<BoxPiece, 40> BoxPieces = {{
    {179, Single, Single, None, None},      // │
    {180, Single, Single, Single, None},    // ┤
    {181, Single, Single, Double, None},    // ╡
    {182, Double, Double, Single, None},    // ╢
    {183, None, Double, Single, None},      // ╖
    {184, None, Single, Double, None},      // ╕
    {185, Double, Double, Double, None},    // ╣
    {186, Double, Double, None, None},      // ║
    {187, None, Double, Double, None},      // ╗
    {188, Double, None, Double, None},      // ╝
    {189, Double, None, Single, None},      // ╜
    {190, Single, None, Double, None},      // ╛
    {191, None, Single, Single, None},      // ┐
    {192, Single, None, None, Single},      // └
    {193, Single, None, Single, Single},    // ┴
    {194, None, Single, Single, Single},    // ┬
    {195, Single, Single, None, Single},    // ├
    {196, None, None, Single, Single},      // ─
    {197, Single, Single, Single, Single},  // ┼
    {198, Single, Single, None, Double},    // ╞
    {199, Double, Double, None, Single},    // ╟
    {200, Double, None, None, Double},      // ╚
    {201, None, Double, None, Double},      // ╔
    {202, Double, None, Double, Double},    // ╩
    {203, None, Double, Double, Double},    // ╦
    {204, Double, Double, None, Double},    // ╠
    {205, None, None, Double, Double},      // ═
    {206, Double, Double, Double, Double},  // ╬
    {207, Single, None, Double, Double},    // ╧
    {208, Double, None, Single, Single},    // ╨
    {209, None, Single, Double, Double},    // ╤
    {210, None, Double, Single, Single},    // ╥
    {211, Double, None, None, Single},      // ╙
    {212, Single, None, None, Double},      // ╘
    {213, None, Single, None, Double},      // ╒
    {214, None, Double, None, Single},      // ╓
    {215, Double, Double, Single, Single},  // ╫
    {216, Single, Single, Double, Double},  // ╪
    {217, Single, None, Single, None},      // ┘
    {218, None, Single, None, Single},      // ┌
}};

// Where a line crosses the cell edge: vertical lines at these columns, horizontal ones
// at these rows.
std::set<int> verticalLineColumns(Line line)
{
    // A single line takes the middle column of five, and a double one the two columns beside it.
    // None falls out of the switch to an empty set, so it demands a dark edge and makes loops over
    // its lines do nothing.
    switch (line) {
    case Single: return {2};
    case Double: return {1, 3};
    case None: break;
    }
    return {};
}

std::set<int> horizontalLineRows(Line line)
{
    // Of seven rows the middle one is 3, so a double line lies on rows 2 and 4 with a dark row
    // between.
    switch (line) {
    case Single: return {3};
    case Double: return {2, 4};
    case None: break;
    }
    return {};
}

// Full bitmaps, top row first, for glyphs whose exact bytes are fixed and not merely held to a
// rule.
struct TellingRows {
    int code;
    std::array<unsigned char, 7> rows;
};

// 0xA8 lights columns 0, 2 and 4, so in '0' it is the two sides with the stroke between them. The
// full block's 0xD8 leaves column 2 dark and its row 3 is blank, so even a full cell is four
// separate blocks.
constexpr std::array<TellingRows, 8> Telling = {{
    {32, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
    {'0', {0x70, 0x88, 0xA8, 0xA8, 0x88, 0x70, 0x00}},
    {'A', {0x78, 0x88, 0x88, 0xF8, 0x88, 0x88, 0x00}},
    {'O', {0xF8, 0x88, 0x88, 0x88, 0x88, 0xF8, 0x00}},
    {'g', {0x00, 0x00, 0x78, 0x88, 0x78, 0x08, 0x70}},
    {CyrillicCapitalA, {0x38, 0x48, 0x88, 0xF8, 0x88, 0x88, 0x00}},
    {MediumShade, {0xA8, 0x50, 0xA8, 0x50, 0xA8, 0x50, 0xA8}},
    {FullBlock, {0xD8, 0xD8, 0xD8, 0x00, 0xD8, 0xD8, 0xD8}},
}};

// The glyphs that are the very bitmaps of others.
constexpr std::array<std::pair<int, int>, 11> EqualGlyphs = {{
    {CyrillicCapitalIe, 'E'},
    {CyrillicCapitalEm, 'M'},
    {CyrillicCapitalEn, 'H'},
    {CyrillicCapitalHa, 'X'},
    {CyrillicSmallIe, 'e'},
    {CyrillicSmallO, 'o'},
    {CyrillicSmallEr, 'p'},
    {CyrillicSmallU, 'y'},
    {CyrillicSmallDe, 'g'},
    {CyrillicSmallTe, 'm'},
    {BoxHorizontal, '-'},
}};

// 26 Latin capitals, 10 digits and the 32 Cyrillic capitals, which are one unbroken run.
std::vector<int> capitalsAndDigits()
{
    std::vector<int> codes = codesOf("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
    for (int code : codeRange(CyrillicCapitalA, CyrillicCapitalYa)) {
        codes.push_back(code);
    }
    return codes;
}

// 26 Latin letters and two Cyrillic runs of 16, joined by hand because the codes between them are
// not letters.
std::vector<int> smallLetters()
{
    std::vector<int> codes = codesOf("abcdefghijklmnopqrstuvwxyz");
    for (int code : codeRange(CyrillicSmallA, CyrillicSmallPe)) {
        codes.push_back(code);
    }
    for (int code : codeRange(CyrillicSmallEr, CyrillicSmallYa)) {
        codes.push_back(code);
    }
    return codes;
}

}  // namespace

TEST(Font5x7Table, TellingRowsAreExact)
{
    for (const TellingRows& telling : Telling) {
        EXPECT_EQ(glyphRows(telling.code), telling.rows) << "code " << telling.code;
    }
}

TEST(Font5x7Table, LowThreeBitsAreClearInEveryRow)
{
    for (int code = Space; code <= LastCode; ++code) {
        for (int row = 0; row < 7; ++row) {
            // Five columns use bits 7 to 3. Bits below would not show in the column helpers but
            // would spoil the dot counts and the bitmap comparisons.
            EXPECT_EQ(rowByte(code, row) & 0x07, 0) << "code " << code << " row " << row;
        }
    }
}

TEST(Font5x7Table, OnlySpaceIsBlank)
{
    for (int code = Space; code <= LastCode; ++code) {
        // Comparing two truth values tests both ways at once: a lit space fails, and so does any
        // other blank glyph.
        EXPECT_EQ(dotCount(code) == 0, code == Space) << "code " << code;
    }
}

TEST(Font5x7Rows, RowSixIsUsedExactlyByTheGlyphsThatRunBelowTheLine)
{
    // Listed by hand except for the box pieces. The upper half block is left out because its lower
    // half is dark.
    std::set<int> usesRowSix = {'$',
                                ',',
                                ';',
                                '_',
                                '{',
                                '|',
                                '}',
                                'g',
                                'j',
                                'p',
                                'q',
                                'y',
                                CyrillicCapitalDe,
                                CyrillicCapitalTse,
                                CyrillicCapitalShcha,
                                CyrillicSmallDe,
                                CyrillicSmallZe,
                                CyrillicSmallEr,
                                CyrillicSmallU,
                                CyrillicSmallEf,
                                CyrillicSmallTse,
                                CyrillicSmallShcha,
                                LightShade,
                                MediumShade,
                                DarkShade,
                                FullBlock,
                                LowerHalfBlock,
                                LeftHalfBlock,
                                RightHalfBlock};
    for (const BoxPiece& piece : BoxPieces) {
        // Only a downward arm reaches the bottom row, so a piece such as the plain horizontal
        // line, 196, is expected to leave it blank.
        if (piece.down != None) {
            usesRowSix.insert(piece.code);
        }
    }

    for (int code = Space; code <= LastCode; ++code) {
        EXPECT_EQ(rowByte(code, 6) != 0, usesRowSix.count(code) == 1) << "code " << code;
    }
}

TEST(Font5x7Rows, CapitalsAndDigitsReachRowZeroAndStandOnRowFive)
{
    // Row 6 is not looked at here, since some of these letters have tails that reach it.
    for (int code : capitalsAndDigits()) {
        EXPECT_NE(rowByte(code, 0), 0) << "code " << code;
        EXPECT_NE(rowByte(code, 5), 0) << "code " << code;
    }
}

TEST(Font5x7Rows, SmallLettersHaveBodiesInRowsTwoToFiveAndOnlyAscendersAbove)
{
    // Cyrillic б has an ascender; й carries its breve and ф its stem above the body.
    const std::set<int> reachAbove = {'b',
                                      'd',
                                      'f',
                                      'h',
                                      'i',
                                      'j',
                                      'k',
                                      'l',
                                      't',
                                      CyrillicSmallBe,
                                      CyrillicSmallShortI,
                                      CyrillicSmallEf};
    for (int code : smallLetters()) {
        EXPECT_NE(rowByte(code, 2), 0) << "code " << code;
        EXPECT_NE(rowByte(code, 5), 0) << "code " << code;
        // Rows 0 and 1 count together, so a mark in either one makes the letter reach above, and
        // it must then be on the list.
        const bool above = rowByte(code, 0) != 0 || rowByte(code, 1) != 0;
        EXPECT_EQ(above, reachAbove.count(code) == 1) << "code " << code;
    }
}

TEST(Font5x7Shapes, GlyphsThatShareABitmapAreEqual)
{
    for (const auto& [code, same] : EqualGlyphs) {
        EXPECT_EQ(glyphRows(code), glyphRows(same)) << "codes " << code << " and " << same;
    }
}

TEST(Font5x7Shapes, NoOtherTwoGlyphsAreEqual)
{
    // The equals sign is two bars, which is what the double horizontal line is too.
    std::set<std::pair<int, int>> shared(EqualGlyphs.begin(), EqualGlyphs.end());
    shared.insert({DoubleHorizontal, '='});

    std::map<std::array<unsigned char, 7>, int> firstWithBitmap;
    for (int code = Space; code <= LastCode; ++code) {
        // An insertion that fails returns the earlier entry, and since codes rise, found->second
        // is the lower code. For 196 the bitmap was first stored under 45, so the pair looked up
        // is {196, '-'}. When several glyphs share a bitmap, each later one is paired with the
        // first.
        const auto [found, inserted] = firstWithBitmap.try_emplace(glyphRows(code), code);
        if (!inserted) {
            EXPECT_EQ(shared.count({code, found->second}), 1u)
                << "codes " << found->second << " and " << code << " are equal";
        }
    }
}

TEST(Font5x7Shapes, LatinOIsAClosedBox)
{
    for (int row = 0; row <= 5; ++row) {
        for (int column = 0; column < 5; ++column) {
            // The box spans rows 0 to 5, where capitals stand, and everything inside it must be
            // dark. Row 6 is not part of this check.
            const bool edge = row == 0 || row == 5 || column == 0 || column == 4;
            EXPECT_EQ(dot('O', row, column), edge) << "row " << row << " column " << column;
        }
    }
}

TEST(Font5x7Shapes, SquareCapitalsHaveFullTopAndBottomBars)
{
    for (int code : codesOf("CEGSZ")) {
        // 0xF8 is all five columns lit, so these letters have no rounded corners.
        EXPECT_EQ(rowByte(code, 0), 0xF8) << "code " << code;
        EXPECT_EQ(rowByte(code, 5), 0xF8) << "code " << code;
    }
}

TEST(Font5x7Shapes, DigitZeroIsRoundedWithACentreStroke)
{
    EXPECT_FALSE(dot('0', 0, 0));
    EXPECT_FALSE(dot('0', 0, 4));
    EXPECT_FALSE(dot('0', 5, 0));
    EXPECT_FALSE(dot('0', 5, 4));
    // The stroke fills rows 2 and 3 of the middle column only. With rows 1 and 4 dark there, it
    // touches neither the top nor the bottom of the outline, and the dark corners set the digit
    // apart from the letter O.
    EXPECT_TRUE(dot('0', 2, 2));
    EXPECT_TRUE(dot('0', 3, 2));
    EXPECT_FALSE(dot('0', 1, 2));
    EXPECT_FALSE(dot('0', 4, 2));
}

TEST(Font5x7Shapes, DigitOneStandsOnAFootOfThreeDots)
{
    const std::set<int> foot = columnsIn('1', 5);

    // This has to be fatal, because the next line dereferences both ends of the set, which is
    // undefined for an empty one.
    ASSERT_EQ(foot.size(), 3u);
    // The set is sorted, so three columns whose ends lie two apart must be neighbours: {1, 2, 3}
    // passes, {0, 2, 4} does not.
    EXPECT_EQ(*foot.rbegin() - *foot.begin(), 2);
    for (int row = 0; row < 5; ++row) {
        EXPECT_LT(columnsIn('1', row).size(), 3u) << "row " << row;
    }
}

TEST(Font5x7Shapes, CyrillicOAndEsAreRoundUnlikeTheSquareLatinOnes)
{
    EXPECT_NE(glyphRows(CyrillicCapitalO), glyphRows('O'));
    EXPECT_NE(glyphRows(CyrillicCapitalEs), glyphRows('C'));
    // Rows 0 and 5 hold the corners. Both of them are checked on each side for the first letter,
    // but only on the left for the second.
    for (int row : {0, 5}) {
        EXPECT_FALSE(dot(CyrillicCapitalO, row, 0)) << "row " << row;
        EXPECT_FALSE(dot(CyrillicCapitalO, row, 4)) << "row " << row;
        EXPECT_FALSE(dot(CyrillicCapitalEs, row, 0)) << "row " << row;
    }
}

TEST(Font5x7Shapes, VerticalBarIsBrokenAtRowThree)
{
    EXPECT_EQ(rowByte('|', 3), 0);
    for (int row : {0, 1, 2, 4, 5, 6}) {
        EXPECT_NE(rowByte('|', row), 0) << "row " << row;
        // Each part must repeat row 0 exactly, so the bar cannot shift sideways or change width at
        // the gap.
        EXPECT_EQ(rowByte('|', row), rowByte('|', 0)) << "row " << row;
    }
}

TEST(Font5x7Blocks, BlocksAreBuiltFromTwoByThreeDotBlocks)
{
    // The two masks leave out column 2, so left and right blocks never touch. Joined they make
    // 0xD8.
    constexpr unsigned char LeftPair = 0xC0;   // columns 0 and 1
    constexpr unsigned char RightPair = 0x18;  // columns 3 and 4
    struct Block {
        int code;
        bool topLeft;
        bool topRight;
        bool bottomLeft;
        bool bottomRight;
    };
    constexpr std::array<Block, 5> Blocks = {{
        {FullBlock, true, true, true, true},
        {LowerHalfBlock, false, false, true, true},
        {LeftHalfBlock, true, false, true, false},
        {RightHalfBlock, false, true, false, true},
        {UpperHalfBlock, true, true, false, false},
    }};

    for (const Block& block : Blocks) {
        // The left half block has 0xC0 both above and below, which gives three rows of 0xC0, a
        // blank row and three more of 0xC0.
        const unsigned char top = (block.topLeft ? LeftPair : 0) | (block.topRight ? RightPair : 0);
        const unsigned char bottom =
            (block.bottomLeft ? LeftPair : 0) | (block.bottomRight ? RightPair : 0);
        // Row 3 is dark in every block, which separates the upper and lower dots just as column 2
        // separates left and right.
        const std::array<unsigned char, 7> expected = {top, top, top, 0, bottom, bottom, bottom};
        EXPECT_EQ(glyphRows(block.code), expected) << "code " << block.code;
    }
}

TEST(Font5x7Blocks, ShadesDarkenInTurnAndRunOnToTheCellBelow)
{
    // The counts must differ strictly. The medium shade's rows are fixed elsewhere at 18 dots, so
    // the light one must have fewer and the dark one more.
    EXPECT_LT(dotCount(LightShade), dotCount(MediumShade));
    EXPECT_LT(dotCount(MediumShade), dotCount(DarkShade));
    for (int code : {LightShade, MediumShade, DarkShade}) {
        // With dots in both the first and the last row, two stacked shaded cells meet without a
        // blank row between them.
        EXPECT_NE(rowByte(code, 0), 0) << "code " << code;
        EXPECT_NE(rowByte(code, 6), 0) << "code " << code;
    }
}

TEST(Font5x7Box, LinesCrossTheCellEdgesWhereTheArmsGo)
{
    for (const BoxPiece& piece : BoxPieces) {
        SCOPED_TRACE(testing::Message() << "code " << piece.code);
        // Whole edges are compared as sets, so a missing line and an extra dot both fail. For code
        // 181 the top and bottom rows must be {2}, the left column {2, 4} and the right column
        // empty.
        EXPECT_EQ(columnsIn(piece.code, 0), verticalLineColumns(piece.up));
        EXPECT_EQ(columnsIn(piece.code, 6), verticalLineColumns(piece.down));
        EXPECT_EQ(rowsIn(piece.code, 0), horizontalLineRows(piece.left));
        EXPECT_EQ(rowsIn(piece.code, 4), horizontalLineRows(piece.right));
    }
}

TEST(Font5x7Box, ArmsRunUnbrokenFromTheEdgeToTheMiddle)
{
    for (const BoxPiece& piece : BoxPieces) {
        SCOPED_TRACE(testing::Message() << "code " << piece.code);
        // An absent arm gives an empty set, so its loop makes no check. Rows 0 to 2 lead from the
        // top edge up to, but not including, the middle row, because what a junction looks like
        // there depends on its other arms.
        for (int column : verticalLineColumns(piece.up)) {
            for (int row : {0, 1, 2}) {
                EXPECT_TRUE(dot(piece.code, row, column)) << "up, row " << row;
            }
        }
        for (int column : verticalLineColumns(piece.down)) {
            for (int row : {4, 5, 6}) {
                EXPECT_TRUE(dot(piece.code, row, column)) << "down, row " << row;
            }
        }
        // Columns 0 and 1 are the left arm and 3 and 4 the right. Column 2 is left out for the
        // same reason as row 3 is for vertical arms.
        for (int row : horizontalLineRows(piece.left)) {
            for (int column : {0, 1}) {
                EXPECT_TRUE(dot(piece.code, row, column)) << "left, column " << column;
            }
        }
        for (int row : horizontalLineRows(piece.right)) {
            for (int column : {3, 4}) {
                EXPECT_TRUE(dot(piece.code, row, column)) << "right, column " << column;
            }
        }
    }
}

TEST(Font5x7Box, StackedPiecesJoin)
{
    for (const BoxPiece& upper : BoxPieces) {
        for (const BoxPiece& lower : BoxPieces) {
            // Only pairs whose meeting arms are of the same kind have to join. Code 191 above 179
            // is compared, as both have a single line there, while 191 above 186 is skipped
            // because single meets double.
            if (upper.down == None || upper.down != lower.up) {
                continue;
            }
            // Equal bytes mean that the lower glyph continues the line in the same columns, with
            // no dots added or dropped at the seam between two cells.
            EXPECT_EQ(rowByte(upper.code, 6), rowByte(lower.code, 0))
                << upper.code << " above " << lower.code;
        }
    }
}

// SPDX-License-Identifier: GPL-2.0-or-later
// Tests of the .spr sprite listing: its exact lines, colour bytes, and what an assembler makes of
// it.
#include "model/screen_file.h"
#include "model/screen_image.h"
#include "model/sprite_listing.h"

#include "support/output_directory_test.h"
#include "support/temporary_directory.h"

#include "support/posix_only.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Label 6, tab 1, "db " 3, nine #XX values 27 and eight commas 8 make 45 characters; CR LF brings
// them to 47.
constexpr std::size_t ListingLineBytes = 47;
// One line a cell: 32 across times 24 down.
constexpr int ListingLines = 768;

// Lines with their CR LF, split after each LF.
std::vector<std::string> splitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        // One past the LF, so each line keeps its ending. Text after the last LF becomes a line of
        // its own, and a final LF adds no empty one.
        const std::size_t next = end == std::string::npos ? text.size() : end + 1;
        lines.push_back(text.substr(start, next - start));
        start = next;
    }
    return lines;
}

// Writes one cell straight into testImage, the image the listing is taken from. Nothing checks the
// range: column must be 0 to 31 and row 0 to 23.
void setCell(int column, int row, const std::array<std::uint8_t, 8>& pattern,
             std::uint8_t attribute)
{
    for (int k = 0; k < 8; ++k)
        testImage.bitmap[row * 256 + k * 32 + column] = pattern[k];
    testImage.attributes[row * 32 + column] = attribute;
}

class SpriteListingTest : public OutputDirectoryTest {
protected:
    // Writes the listing of the current image and returns its lines.
    std::vector<std::string> listingLines()
    {
        const SaveResult saved = saveSpriteListing();
        // EXPECT and not ASSERT, because ASSERT returns without a value and does not compile in a
        // function that returns one.
        EXPECT_TRUE(saved.written);
        // The number is fixed, so this helper suits only the first save of a test.
        EXPECT_EQ(saved.fileName, "0001.spr");
        return splitLines(readWholeFile(saved.fileName));
    }
};

TEST_F(SpriteListingTest, BlankImageListsEmptyCellsInWhitePaper)
{
    blankScreenImage(testImage);

    const std::vector<std::string> lines = listingLines();

    ASSERT_EQ(lines.size(), 768u);
    // #70 is paper 7 in the high four bits and ink 0 in the low four.
    EXPECT_EQ(lines[0], "s00_00\tdb #00,#00,#00,#00,#00,#00,#00,#00,#70\r\n");
    EXPECT_EQ(lines[31], "s31_00\tdb #00,#00,#00,#00,#00,#00,#00,#00,#70\r\n");
    EXPECT_EQ(lines[767], "s31_23\tdb #00,#00,#00,#00,#00,#00,#00,#00,#70\r\n");
}

TEST_F(SpriteListingTest, EveryLineIs47BytesWithCrLfInRowMajorOrder)
{
    blankScreenImage(testImage);

    const std::vector<std::string> lines = listingLines();

    ASSERT_EQ(lines.size(), static_cast<std::size_t>(ListingLines));
    for (int index = 0; index < ListingLines; ++index) {
        SCOPED_TRACE(index);
        const std::string& line = lines[index];
        ASSERT_EQ(line.size(), ListingLineBytes);
        EXPECT_EQ(line.find('\r'), 45u);
        EXPECT_EQ(line.substr(45), "\r\n");
        const int column = index % 32;
        const int row = index / 32;
        // Column first, each number padded to two digits: index 37 is column 5, row 1, labelled
        // s05_01.
        const std::string label = {'s', char('0' + column / 10), char('0' + column % 10),
                                   '_', char('0' + row / 10),    char('0' + row % 10)};
        EXPECT_EQ(line.substr(0, 6), label);
    }
}

TEST_F(SpriteListingTest, CellLinesCarryPatternAndColourByte)
{
    struct CellCase {
        int column, row;
        std::array<std::uint8_t, 8> pattern;
        std::uint8_t attribute;
        int lineNumber;  // counted from 1
        const char* line;
    };
    const CellCase cases[] = {
        {5,
         2,
         {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF},
         0x47,
         70,
         "s05_02\tdb #01,#23,#45,#67,#89,#AB,#CD,#EF,#8F\r\n"},  // bright: paper black written as 8
        {0,
         1,
         {0xFF, 0x81, 0x81, 0x81, 0x81, 0x81, 0x81, 0xFF},
         0x0A,
         33,
         "s00_01\tdb #FF,#81,#81,#81,#81,#81,#81,#FF,#14\r\n"},  // red ink on blue paper
        {9,
         0,
         {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01},
         0x70,
         10,
         "s09_00\tdb #80,#40,#20,#10,#08,#04,#02,#01,#E8\r\n"},  // bright black ink becomes 8
        {31,
         23,
         {0x0F, 0xF0, 0x0F, 0xF0, 0x0F, 0xF0, 0x0F, 0xF0},
         0xB8,
         768,
         "s31_23\tdb #0F,#F0,#0F,#F0,#0F,#F0,#0F,#F0,#70\r\n"},  // flash not written
        {12,
         11,
         {0x00, 0x00, 0x00, 0x18, 0x18, 0x00, 0x00, 0x00},
         0xC7,
         365,
         "s12_11\tdb #00,#00,#00,#18,#18,#00,#00,#00,#8F\r\n"},  // flash and bright
        {20,
         7,
         {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55},
         0x5C,
         245,
         "s20_07\tdb #AA,#55,#AA,#55,#AA,#55,#AA,#55,#DA\r\n"},  // bright cyan paper, green ink
    };
    // Blanking comes first, as it would wipe the patterns if it followed setCell.
    blankScreenImage(testImage);
    for (const CellCase& c : cases)
        setCell(c.column, c.row, c.pattern, c.attribute);

    const std::vector<std::string> lines = listingLines();

    // Ends the test on a short listing, since the loop below indexes as far as the last line.
    ASSERT_EQ(lines.size(), 768u);
    for (const CellCase& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(lines[c.lineNumber - 1], c.line);
    }
}

// Colour bytes for attributes that between them use every Spectrum colour.
struct ColourCase {
    // Flash is bit 7, bright bit 6, paper bits 5 to 3 and ink bits 2 to 0.
    std::uint8_t attribute;
    // Paper in the high four bits, ink in the low four, numbered as the PC's colours: red and
    // green, 2 and 4 on the Spectrum, change places, and bright adds 8 to both. So 0x62, bright
    // with paper 4 and ink 2, gives 0xAC, and flash leaves no trace.
    std::uint8_t colourByte;
};
constexpr ColourCase ColourCases[] = {
    {0x38, 0x70}, {0x47, 0x8F}, {0x0A, 0x14}, {0xC7, 0x8F}, {0x00, 0x00},
    {0x40, 0x88}, {0x7F, 0xFF}, {0x16, 0x46}, {0x29, 0x31}, {0xA3, 0x25},
    {0x5C, 0xDA}, {0x62, 0xAC}, {0x35, 0x63}, {0x1B, 0x55},
};

#if TAPIX_POSIX_MACHINERY
// pasmo is a program of the Linux build machine.
TEST_F(SpriteListingTest, AssemblesToEachCellsPatternAndColourByte)
{
    constexpr int Cells = 768;
    // Nine bytes a cell in the listing's order: row by row, the pattern and then the colour byte.
    Bytes expected;
    for (int row = 0; row < 24; ++row) {
        for (int column = 0; column < 32; ++column) {
            const int cell = row * 32 + column;
            std::array<std::uint8_t, 8> pattern{};
            // Cut to a byte, the eight values within a cell all differ, so lines in the wrong
            // order would show. Cell 33, in row 1, starts with 363 + 0 + 1 = 364, which is 108 as
            // a byte, and goes on with 145.
            for (int k = 0; k < 8; ++k)
                pattern[k] = static_cast<std::uint8_t>(cell * 11 + k * 37 + row);
            // The 14 cases repeat along the cells; cell 33 takes number 5, attribute 0x40.
            const ColourCase& colour = ColourCases[cell % std::size(ColourCases)];
            setCell(column, row, pattern, colour.attribute);
            expected.insert(expected.end(), pattern.begin(), pattern.end());
            expected.push_back(colour.colourByte);
        }
    }
    const SaveResult saved = saveSpriteListing();
    ASSERT_TRUE(saved.written);

    // The names are relative, so the listing, the binary and the log all lie in the current
    // directory. The log takes both output streams, and a shell that finds no pasmo also gives a
    // status other than 0.
    const int status =
        std::system(("pasmo " + saved.fileName + " sprites.bin > pasmo.log 2>&1").c_str());

    ASSERT_EQ(status, 0) << "pasmo must be installed and accept the listing:\n"
                         << readWholeFile("pasmo.log");
    const std::string binary = readWholeFile("sprites.bin");
    // The labels add no bytes, so 768 cells of 9 bytes make 6912.
    ASSERT_EQ(binary.size(), static_cast<std::size_t>(Cells * 9));
    // Copied into unsigned bytes, because char may be signed and values from 0x80 up would then
    // not compare equal.
    EXPECT_EQ(Bytes(binary.begin(), binary.end()), expected);
}
#endif

}  // namespace

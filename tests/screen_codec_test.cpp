// SPDX-License-Identifier: GPL-2.0-or-later
// Tests of the .scr layout on bytes alone: where each file offset lands in the image,
// the attributes after the bitmap, and the short and long input rules.
#include "model/screen_codec.h"

#include "support/screen_bytes.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <set>
#include <vector>

namespace {

// One marked byte goes into an otherwise zero file and the whole bitmap is searched for it, so a
// byte that lands in the wrong row, lands twice or gets lost fails the case.
TEST(ScreenCodec, DecodePutsEachFileOffsetAtItsLinearRow)
{
    for (const InterleaveCase& c : InterleaveCases) {
        SCOPED_TRACE(c.fileOffset);
        Bytes file(6912, 0x00);
        file[c.fileOffset] = 0x81;

        const ScreenImage image = decodeScreen(file);

        for (int index = 0; index < 6144; ++index) {
            ASSERT_EQ(image.bitmap[index], index == c.bitmapIndex ? 0x81 : 0x00) << index;
        }
    }
}

TEST(ScreenCodec, EncodeWritesEachLinearRowAtItsFileOffset)
{
    for (const InterleaveCase& c : InterleaveCases) {
        SCOPED_TRACE(c.fileOffset);
        // The loop below expects 0x00 in the attribute part as well, so a fresh ScreenImage has to
        // start with both its bitmap and its attributes at zero.
        ScreenImage image;
        image.bitmap[c.bitmapIndex] = 0x81;

        const ScreenFileData file = encodeScreen(image);

        for (int offset = 0; offset < 6912; ++offset) {
            ASSERT_EQ(file[offset], offset == c.fileOffset ? 0x81 : 0x00) << offset;
        }
    }
}

TEST(ScreenCodec, TheRowNumberSwapIsItsOwnInverseAndMissesNoRow)
{
    // Within a block of 64 rows the low three bits of the row number trade places with the next
    // three, and the block stays the same: 130 is 128 + 2 and becomes 128 + 2 * 8 = 144.
    constexpr int Rows[][2] = {{0, 0},   {1, 8},   {8, 1},     {7, 56},   {63, 63},
                               {64, 64}, {65, 72}, {130, 144}, {191, 191}};
    for (const auto& row : Rows) {
        EXPECT_EQ(interleavedRow(row[0]), row[1]) << row[0];
    }
    std::set<int> linearRows;
    for (int row = 0; row < 192; ++row) {
        EXPECT_EQ(interleavedRow(interleavedRow(row)), row) << row;
        linearRows.insert(interleavedRow(row));
    }
    // As long as no result is negative, 192 different values with 191 as the largest are exactly
    // the rows 0 to 191.
    EXPECT_EQ(linearRows.size(), 192u);
    EXPECT_EQ(*linearRows.rbegin(), 191);
}

TEST(ScreenCodec, AttributesFollowTheBitmapInCellOrder)
{
    Bytes file(6912, 0x00);
    file[6144] = 0x47;
    // A row has 32 cells, so 33 is 1 * 32 + 1; 6911 below is 6144 + 767, the last cell.
    file[6144 + 33] = 0x0A;
    file[6911] = 0xB8;

    const ScreenImage image = decodeScreen(file);
    const ScreenFileData encoded = encodeScreen(image);

    EXPECT_EQ(image.attributes[0], 0x47);
    EXPECT_EQ(image.attributes[33], 0x0A);  // cell (1, 1)
    EXPECT_EQ(image.attributes[767], 0xB8);
    EXPECT_EQ(Bytes(encoded.begin(), encoded.end()), file);
}

TEST(ScreenCodec, AWholeFileComesBackByteForByte)
{
    const Bytes file = numberedBytes(6912);

    const ScreenFileData encoded = encodeScreen(decodeScreen(file));

    EXPECT_EQ(Bytes(encoded.begin(), encoded.end()), file);
}

struct LengthCase {
    const char* name;
    std::size_t length;
};

// 6112 is 191 rows of 32 bytes, and 6144 lacks just the 768 attributes.
constexpr LengthCase ShortInputs[] = {
    {"empty", 0},
    {"one byte", 1},
    {"one row short", 6112},
    {"bitmap only", 6144},
    {"one attribute short", 6911},
};

TEST(ScreenCodec, AShortInputReadsEveryMissingByteAsFF)
{
    for (const LengthCase& c : ShortInputs) {
        SCOPED_TRACE(c.name);
        const Bytes input = numberedBytes(c.length);
        // The missing bytes are counted in file order, since encoding undoes the row order that
        // decoding applied. The 0xFF rule covers bitmap and attributes alike.
        Bytes expected(6912, 0xFF);
        std::copy(input.begin(), input.end(), expected.begin());

        const ScreenFileData encoded = encodeScreen(decodeScreen(input));

        EXPECT_EQ(Bytes(encoded.begin(), encoded.end()), expected);
    }
}

TEST(ScreenCodec, ALongInputIsReadUpToItsByte6912Only)
{
    for (const std::size_t length : {std::size_t{6913}, std::size_t{8192}, std::size_t{65536}}) {
        SCOPED_TRACE(length);
        Bytes input = numberedBytes(length);
        // The tail gets a constant of its own; the comparison also fails if the output is longer
        // than 6912 bytes.
        std::fill(input.begin() + 6912, input.end(), 0xEE);

        const ScreenFileData encoded = encodeScreen(decodeScreen(input));

        EXPECT_EQ(Bytes(encoded.begin(), encoded.end()),
                  Bytes(input.begin(), input.begin() + 6912));
    }
}

}  // namespace

// SPDX-License-Identifier: GPL-2.0-or-later
// ZX0: the stream's bits against the format, the optimal parse against an exhaustive
// search on every small input, and round trips of screens, fixtures and the fuzz corpus.
#include "codecs/screen_order.h"
#include "codecs/zx0_compressor.h"
#include "codecs/zx0_format.h"
#include "support/sample_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <tuple>

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes fileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

Bytes screenBytes(const ScreenImage& image)
{
    const ScreenFileData screen = encodeScreen(image);
    return {screen.begin(), screen.end()};
}

Bytes roundTrip(const Bytes& data)
{
    const Bytes stream = zx0Compress(data);
    Bytes back;
    EXPECT_TRUE(zx0Decode(stream, back, data.size()));
    return back;
}

// The fewest bits of any parse of `data`, by trying every block from every state the
// decoder can be in: position, last offset, and what the last block was.
class ExhaustiveSearch {
public:
    explicit ExhaustiveSearch(const Bytes& data) : data_(data) { }

    long fewestBits() { return from(0, Zx0InitialOffset, Last::Start) + 1 + zx0GammaBits(256); }

private:
    enum class Last { Start, Literal, Copy };

    bool matches(int at, int offset, int length) const
    {
        if (offset > at || at + length > static_cast<int>(data_.size()))
            return false;
        for (int k = 0; k < length; ++k)
            if (data_[static_cast<std::size_t>(at + k)] !=
                data_[static_cast<std::size_t>(at + k - offset)])
                return false;
        return true;
    }

    long from(int at, int last, Last previous)
    {
        const int size = static_cast<int>(data_.size());
        if (at == size)
            return 0;
        const auto key = std::make_tuple(at, last, previous);
        if (const auto found = memo_.find(key); found != memo_.end())
            return found->second;
        long best = LONG_MAX / 2;
        if (previous != Last::Literal)
            for (int length = 1; at + length <= size; ++length)
                best = std::min(best,
                                (previous == Last::Start ? 0 : 1) + zx0GammaBits(length) +
                                    8L * length + from(at + length, last, Last::Literal));
        if (previous == Last::Literal)
            for (int length = 1; matches(at, last, length); ++length)
                best =
                    std::min(best, 1 + zx0GammaBits(length) + from(at + length, last, Last::Copy));
        if (previous != Last::Start)
            for (int offset = 1; offset <= at; ++offset)
                for (int length = 2; matches(at, offset, length); ++length)
                    best = std::min(best,
                                    1 + zx0GammaBits((offset - 1) / 128 + 1) + 8 +
                                        zx0GammaBits(length - 1) - 1 +
                                        from(at + length, offset, Last::Copy));
        memo_[key] = best;
        return best;
    }

    const Bytes& data_;
    std::map<std::tuple<int, int, Last>, long> memo_;
};

TEST(Zx0, OneByteGivesTheFormatsBits)
{
    // Literal length 1 ("1"), the byte, then the end: a new offset bit "1" and the high
    // part 256 inverted (eight "01") closed by "1": D5 41 55 60.
    EXPECT_EQ(zx0Compress(Bytes{0x41}), (Bytes{0xD5, 0x41, 0x55, 0x60}));
}

TEST(Zx0, HandWrittenStreamsDecode)
{
    // "AAAA": the literal A, then a copy from the initial offset 1 of three bytes
    // ("0", gamma 3 = "011"), then the end.
    const std::vector<Zx0Block> blocks = {{Zx0BlockKind::Literal, 1, 0},
                                          {Zx0BlockKind::LastOffset, 3, 0}};
    const Bytes data = {'A', 'A', 'A', 'A'};
    ASSERT_TRUE(zx0ParseFits(data, blocks));
    const Bytes stream = zx0Encode(data, blocks);
    Bytes back;
    ASSERT_TRUE(zx0Decode(stream, back, 100));
    EXPECT_EQ(back, data);
    EXPECT_EQ(static_cast<long>(stream.size()), (zx0ParseBits(blocks) + 7) / 8);
}

TEST(Zx0, OptimalParseEqualsAnExhaustiveSearchOnEverySmallInput)
{
    std::mt19937 random(20);
    std::vector<Bytes> inputs;
    for (int length = 1; length <= 9; ++length)
        for (int pattern = 0; pattern < (1 << length); ++pattern) {
            Bytes data;
            for (int k = 0; k < length; ++k)
                data.push_back(static_cast<std::uint8_t>((pattern >> k) & 1));
            inputs.push_back(data);
        }
    for (int trial = 0; trial < 300; ++trial) {
        Bytes data(static_cast<std::size_t>(10 + trial % 15));
        for (std::uint8_t& b : data)
            b = static_cast<std::uint8_t>(random() % (2 + trial % 3));
        inputs.push_back(data);
    }
    // Longer ones with repeats from past 128 bytes back, where offsets take more bits.
    for (int trial = 0; trial < 6; ++trial) {
        Bytes data(static_cast<std::size_t>(130 + trial * 20));
        for (std::uint8_t& b : data)
            b = static_cast<std::uint8_t>(random() % (trial < 3 ? 256 : 4));
        for (int repeat = 0; repeat < 3; ++repeat) {
            const std::size_t from = random() % 40;
            data.insert(data.end(), data.begin() + static_cast<std::ptrdiff_t>(from),
                        data.begin() + static_cast<std::ptrdiff_t>(from + 3 + random() % 6));
            data.push_back(static_cast<std::uint8_t>(random()));
        }
        inputs.push_back(data);
    }
    int farCopies = 0;
    for (const Bytes& data : inputs) {
        const std::vector<Zx0Block> parse = zx0OptimalParse(data);
        farCopies +=
            static_cast<int>(std::count_if(parse.begin(), parse.end(), [](const Zx0Block& block) {
                return block.kind == Zx0BlockKind::NewOffset && block.offset > 128;
            }));
        ASSERT_TRUE(zx0ParseFits(data, parse)) << testing::PrintToString(data);
        ASSERT_EQ(zx0ParseBits(parse), ExhaustiveSearch(data).fewestBits())
            << testing::PrintToString(data);
        const Bytes stream = zx0Encode(data, parse);
        EXPECT_EQ(static_cast<long>(stream.size()), (zx0ParseBits(parse) + 7) / 8);
        Bytes back;
        ASSERT_TRUE(zx0Decode(stream, back, data.size()));
        ASSERT_EQ(back, data);
    }
    EXPECT_GT(farCopies, 0);
}

TEST(Zx0, FarOffsetsAndLongRunsRoundTrip)
{
    std::mt19937 random(7);
    Bytes data(300);
    for (std::uint8_t& b : data)
        b = static_cast<std::uint8_t>(random());
    Bytes repeated = data;
    repeated.insert(repeated.end(), 5000, 0x55);
    repeated.insert(repeated.end(), data.begin(), data.end());  // offset 5300: two high parts
    EXPECT_EQ(roundTrip(repeated), repeated);
    EXPECT_LT(zx0Compress(repeated).size(), 330u);
}

TEST(Zx0, DamagedStreamsAreRefused)
{
    const Bytes data = screenBytes(sampleScreen());
    const Bytes stream = zx0Compress(data);
    Bytes back;
    for (std::size_t cut = 0; cut + 1 < stream.size(); cut += 97)
        EXPECT_FALSE(
            zx0Decode(Bytes(stream.begin(), stream.begin() + static_cast<std::ptrdiff_t>(cut)),
                      back, data.size()));
    EXPECT_FALSE(zx0Decode(stream, back, data.size() - 1));
    // A copy from before the first byte.
    EXPECT_FALSE(zx0Decode(Bytes{0x9F, 0x41, 0x00}, back, 100));
}

TEST(Zx0, ScreensRoundTripInBothOrders)
{
    const ScreenFileData screen = encodeScreen(sampleScreen());
    EXPECT_EQ(screenOrderOf(columnOrderOf(screen)), screen);
    const ScreenFileData columns = columnOrderOf(screen);
    // Column order: the first bytes are column 0's top cell, line by line.
    EXPECT_EQ(columns[1], screen[256]);
    EXPECT_EQ(columns[8], screen[32]);
    EXPECT_EQ(columns[64], screen[1]);
    EXPECT_EQ(columns[6144], screen[6144]);
    for (const ScreenFileData& order : {screen, columns}) {
        const Bytes data(order.begin(), order.end());
        EXPECT_EQ(roundTrip(data), data);
    }
    const Bytes blank(6912, 0);
    EXPECT_EQ(roundTrip(blank), blank);
}

TEST(Zx0, FixturesAndTheFuzzCorpusRoundTrip)
{
    int files = 0;
    for (const char* folder : {"/tests/data/convert", "/fuzz/corpus"})
        for (const auto& entry : std::filesystem::recursive_directory_iterator(
                 std::string(TAPIX_SOURCE_DIR) + folder)) {
            if (!entry.is_regular_file())
                continue;
            Bytes data = fileBytes(entry.path());
            if (data.empty())
                continue;
            // The search's work grows with the size times the offsets in reach: larger
            // files are taken by their first 8 KiB, about the most a Spectrum block holds.
            data.resize(std::min<std::size_t>(data.size(), 8192));
            EXPECT_EQ(roundTrip(data), data) << entry.path();
            ++files;
        }
    EXPECT_GT(files, 40);
}

}  // namespace

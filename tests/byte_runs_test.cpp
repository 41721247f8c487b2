// SPDX-License-Identifier: GPL-2.0-or-later
// The comparisons of byte runs find every difference, and only those, whatever the runs'
// alignment and length: lengths on both sides of whole words and of vectors.
#include "platform/byte_runs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <string>

namespace {

constexpr std::size_t LongestRun = 100;
constexpr std::array<std::size_t, 4> Offsets{0, 1, 3, 7};

// Calls check(a, b, count, where) for two runs of every length up to LongestRun, at every
// pair of offsets, equal but for the byte just past their end, which is none of their
// business; stops at the first failure.
template <typename Check> void forEveryPairOfRuns(Check check)
{
    std::array<unsigned char, LongestRun + 16> left{};
    for (std::size_t i = 0; i < left.size(); ++i) {
        left[i] = static_cast<unsigned char>(i * 37 + 11);
    }
    for (const std::size_t leftStart : Offsets) {
        for (const std::size_t rightStart : Offsets) {
            for (std::size_t count = 0; count <= LongestRun; ++count) {
                const unsigned char* a = left.data() + leftStart;
                std::array<unsigned char, LongestRun + 16> right{};
                unsigned char* b = right.data() + rightStart;
                std::copy_n(a, count, b);
                b[count] = static_cast<unsigned char>(a[count] ^ 0x01);
                check(a, b, count,
                      std::to_string(count) + " bytes at " + std::to_string(leftStart) + " and " +
                          std::to_string(rightStart));
                if (::testing::Test::HasFatalFailure()) {
                    return;
                }
            }
        }
    }
}

TEST(ByteRuns, EqualityFindsADifferenceInAnyByteAtAnyAlignment)
{
    forEveryPairOfRuns(
        [](const unsigned char* a, unsigned char* b, std::size_t count, const std::string& where) {
            ASSERT_TRUE(equalByWords(a, b, count)) << where;
            ASSERT_TRUE(bytesEqual(a, b, count)) << where;
            for (std::size_t at = 0; at < count; ++at) {
                b[at] ^= 0x80;
                ASSERT_FALSE(equalByWords(a, b, count)) << "byte " << at << ", " << where;
                ASSERT_FALSE(bytesEqual(a, b, count)) << "byte " << at << ", " << where;
                b[at] ^= 0x80;
            }
        });
}

TEST(ByteRuns, EveryPathFindsTheSpanOfTheDifferences)
{
    constexpr std::array<std::pair<const char*, DifferingBytesPath>, 3> Paths{{
        {"words", DifferingBytesPath::Words},
        {"library", DifferingBytesPath::Library},
        {"AVX2", DifferingBytesPath::Avx2},
    }};
    for (const auto& [name, path] : Paths) {
        const DifferingBytes differing = differingBytesFor(path);
        if (differing == nullptr) {
            continue;  // not on this processor
        }
        forEveryPairOfRuns([&](const unsigned char* a, unsigned char* b, std::size_t count,
                               const std::string& where) {
            ASSERT_EQ(differing(a, b, count), std::nullopt) << name << ", " << where;
            for (std::size_t at = 0; at < count; ++at) {
                b[at] ^= 0x80;
                ASSERT_EQ(differing(a, b, count), (ByteSpan{at, at}))
                    << name << ", byte " << at << ", " << where;
                // A second difference as far from the end as the first is from the start:
                // the span between them.
                const std::size_t mirror = count - 1 - at;
                b[mirror] ^= 0x02;
                ASSERT_EQ(differing(a, b, count),
                          (ByteSpan{std::min(at, mirror), std::max(at, mirror)}))
                    << name << ", bytes " << at << " and " << mirror << ", " << where;
                b[mirror] ^= 0x02;
                b[at] ^= 0x80;
            }
        });
    }
}

}  // namespace

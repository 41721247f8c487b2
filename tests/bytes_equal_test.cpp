// SPDX-License-Identifier: GPL-2.0-or-later
// The comparison by words finds a difference in any byte, whatever the runs' alignment and
// length, and finds none in equal runs.
#include "platform/bytes_equal.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>

namespace {

TEST(BytesEqual, FindsADifferenceInAnyByteAtAnyAlignment)
{
    // Lengths on both sides of whole words, runs starting anywhere in a word.
    std::array<unsigned char, 64> left{};
    std::array<unsigned char, 64> right{};
    for (std::size_t i = 0; i < left.size(); ++i) {
        left[i] = right[i] = static_cast<unsigned char>(i * 37 + 11);
    }
    for (std::size_t leftStart = 0; leftStart < 8; ++leftStart) {
        for (std::size_t rightStart = 0; rightStart < 8; ++rightStart) {
            for (std::size_t count = 0; count <= 40; ++count) {
                const unsigned char* a = left.data() + leftStart;
                unsigned char* b = right.data() + rightStart;
                std::array<unsigned char, 64> saved = right;
                for (std::size_t i = 0; i < count; ++i) {
                    b[i] = a[i];
                }
                ASSERT_TRUE(equalByWords(a, b, count))
                    << leftStart << " " << rightStart << " " << count;
                ASSERT_TRUE(bytesEqual(a, b, count));
                for (std::size_t at = 0; at < count; ++at) {
                    b[at] ^= 0x80;
                    ASSERT_FALSE(equalByWords(a, b, count))
                        << "byte " << at << " of " << count << " at " << leftStart << " "
                        << rightStart;
                    ASSERT_FALSE(bytesEqual(a, b, count));
                    b[at] ^= 0x80;
                }
                // A difference just past the end is none of its business.
                b[count] ^= 0x01;
                ASSERT_TRUE(equalByWords(a, b, count));
                right = saved;
            }
        }
    }
}

}  // namespace

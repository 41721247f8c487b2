// SPDX-License-Identifier: GPL-2.0-or-later
// The comparison of byte runs the file and picture tests rest on finds every difference.
#include "support/byte_difference.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

TEST(ByteDifference, NamesTheFirstByteThatDiffersOrTheSizes)
{
    const std::string bytes("\x00\x3C\xFF", 3);
    EXPECT_EQ(byteDifference(bytes, std::vector<std::uint8_t>{0x00, 0x3C, 0xFF}), "");
    EXPECT_EQ(byteDifference(bytes, std::string("\x00\x3C\xFE", 3)),
              "byte 2 is 0xFF, expected 0xFE (sizes 3 and 3)");
    EXPECT_EQ(byteDifference(bytes, std::string("\x00\x3C", 2)),
              "the first 2 bytes agree, then the sizes part: 3 and 2");
    EXPECT_EQ(byteDifference(std::string(), bytes),
              "the first 0 bytes agree, then the sizes part: 0 and 3");
}

}  // namespace

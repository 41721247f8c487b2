// SPDX-License-Identifier: GPL-2.0-or-later
// Where two runs of bytes (files, pictures, streams) part, for comparisons that say so
// in a line instead of printing thousands of bytes: EXPECT_EQ(byteDifference(a, b), "").
#pragma once

#include <algorithm>
#include <cstdio>
#include <string>

template <typename Actual, typename Expected>
std::string byteDifference(const Actual& actual, const Expected& expected)
{
    const auto a = std::begin(actual);
    const auto b = std::begin(expected);
    const auto aSize = static_cast<std::size_t>(std::size(actual));
    const auto bSize = static_cast<std::size_t>(std::size(expected));
    const std::size_t common = std::min(aSize, bSize);
    for (std::size_t i = 0; i < common; ++i) {
        const auto x = static_cast<unsigned char>(a[static_cast<std::ptrdiff_t>(i)]);
        const auto y = static_cast<unsigned char>(b[static_cast<std::ptrdiff_t>(i)]);
        if (x != y) {
            char text[96];
            std::snprintf(text, sizeof text,
                          "byte %zu is 0x%02X, expected 0x%02X (sizes %zu and %zu)", i, x, y, aSize,
                          bSize);
            return text;
        }
    }
    if (aSize != bSize) {
        return "the first " + std::to_string(common) +
            " bytes agree, then the sizes part: " + std::to_string(aSize) + " and " +
            std::to_string(bSize);
    }
    return {};
}

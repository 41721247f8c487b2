// SPDX-License-Identifier: GPL-2.0-or-later
// Byte fixtures shared by the screen file, codec and files tests: distinct-looking bytes,
// and where the .scr layout puts chosen file offsets in the linear bitmap.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

// Distinct-looking bytes so that a byte in the wrong place shows.
inline Bytes numberedBytes(std::size_t count)
{
    Bytes bytes(count);
    for (std::size_t i = 0; i < count; ++i) {
        bytes[i] = static_cast<std::uint8_t>(i * 7 + i / 256);
    }
    return bytes;
}

struct InterleaveCase {
    int fileOffset;
    int bitmapIndex;  // linear row × 32 + byte column
};

inline constexpr InterleaveCase InterleaveCases[] = {
    {0x0000, 0 * 32 + 0},     // file row 0: screen row 0
    {0x0020, 8 * 32 + 0},     // file row 1: screen row 8
    {0x0100, 1 * 32 + 0},     // file row 8: screen row 1
    {0x0800, 64 * 32 + 0},    // file row 64: screen row 64, the second third
    {0x0820, 72 * 32 + 0},    // file row 65: screen row 72
    {0x07E0, 63 * 32 + 0},    // file row 63: screen row 63, the first third's last
    {0x0721, 15 * 32 + 1},    // file row 57: screen row 15
    {0x1000, 128 * 32 + 0},   // file row 128: screen row 128, the last third
    {0x17FF, 191 * 32 + 31},  // file row 191: screen row 191
};

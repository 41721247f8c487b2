// SPDX-License-Identifier: GPL-2.0-or-later
// The ZX0 compressed format (designed by Einar Saukas): a stream of blocks - literal bytes,
// a copy from the last offset, a copy from a new offset - their lengths and offsets in
// interlaced Elias gamma codes, bits and bytes interleaved, read from the start.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

enum class Zx0BlockKind { Literal, LastOffset, NewOffset };

struct Zx0Block {
    Zx0BlockKind kind = Zx0BlockKind::Literal;
    int length = 1;
    int offset = 0;  // NewOffset only: 1 to Zx0MaxOffset

    bool operator==(const Zx0Block&) const = default;
};

inline constexpr int Zx0MaxOffset = 32640;
inline constexpr int Zx0InitialOffset = 1;

// The bits of the Elias gamma code of value >= 1.
constexpr int zx0GammaBits(int value)
{
    int bits = 1;
    while (value > 1) {
        value >>= 1;
        bits += 2;
    }
    return bits;
}

// Whether the blocks form a stream the format allows for `data`: a literal first, never two
// literals or two last-offset copies in a row, copies of bytes already there.
bool zx0ParseFits(std::span<const std::uint8_t> data, const std::vector<Zx0Block>& blocks);

// The stream's length in bits, its end marker included; its bytes are that over 8, rounded up.
long zx0ParseBits(const std::vector<Zx0Block>& blocks);

// Writes the stream of a parse that fits.
std::vector<std::uint8_t> zx0Encode(std::span<const std::uint8_t> data,
                                    const std::vector<Zx0Block>& blocks);

// Reads a stream back; false when it is damaged, cut short or would write more than
// `limit` bytes.
bool zx0Decode(std::span<const std::uint8_t> stream, std::vector<std::uint8_t>& data,
               std::size_t limit);

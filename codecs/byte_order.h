// SPDX-License-Identifier: GPL-2.0-or-later
// Words and long words of a file at a byte offset, low byte first or high byte first. The
// caller has made sure that the bytes are there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

inline std::uint16_t littleEndian16(std::span<const std::uint8_t> bytes, std::size_t at)
{
    return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

inline std::uint16_t bigEndian16(std::span<const std::uint8_t> bytes, std::size_t at)
{
    return static_cast<std::uint16_t>(bytes[at] << 8 | bytes[at + 1]);
}

inline std::uint32_t littleEndian32(std::span<const std::uint8_t> bytes, std::size_t at)
{
    return std::uint32_t{littleEndian16(bytes, at)} |
        std::uint32_t{littleEndian16(bytes, at + 2)} << 16;
}

// BMP's width and height: a negative height stands for rows top down.
inline std::int32_t littleEndianSigned32(std::span<const std::uint8_t> bytes, std::size_t at)
{
    return static_cast<std::int32_t>(littleEndian32(bytes, at));
}

inline std::uint32_t bigEndian32(std::span<const std::uint8_t> bytes, std::size_t at)
{
    return std::uint32_t{bigEndian16(bytes, at)} << 16 | bigEndian16(bytes, at + 2);
}

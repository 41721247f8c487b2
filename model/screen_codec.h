// SPDX-License-Identifier: GPL-2.0-or-later
// The .scr screen layout: the Spectrum's interleaved screen memory as bytes, decoded into
// a screen image and encoded from one.
#pragma once

#include "model/screen_image.h"

#include <array>
#include <cstdint>
#include <span>

using ScreenFileData = std::array<std::uint8_t, ScreenFileBytes>;

// Exchanges the pixel-line and character-row fields of a row number: a file row
// becomes a linear row and back.
constexpr int interleavedRow(int row)
{
    return (row & 0xC0) | ((row & 7) << 3) | ((row >> 3) & 7);
}

// A short input reads every missing byte as 0xFF; a long one only up to its 6912th byte.
ScreenImage decodeScreen(std::span<const std::uint8_t> bytes);
ScreenFileData encodeScreen(const ScreenImage& image);

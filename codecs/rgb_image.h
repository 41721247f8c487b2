// SPDX-License-Identifier: GPL-2.0-or-later
// Pictures as plain pixels: 8-bit sRGB for files, linear-light floats for the arithmetic.
#pragma once

#include "codecs/pixel_bytes.h"

#include <cstddef>
#include <cstdint>
#include <vector>

struct RgbColour {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;

    bool operator==(const RgbColour&) const = default;
};

// Rows top to bottom, three bytes (red, green, blue) per pixel.
struct RgbImage {
    int width = 0;
    int height = 0;
    PixelBytes pixels;

    RgbColour at(int x, int y) const
    {
        const std::size_t index = (static_cast<std::size_t>(y) * width + x) * 3;
        return {pixels[index], pixels[index + 1], pixels[index + 2]};
    }
};

// Linear-light red, green and blue, 0..1.
struct LinearColour {
    float red = 0;
    float green = 0;
    float blue = 0;
};

struct LinearImage {
    int width = 0;
    int height = 0;
    std::vector<LinearColour> pixels;

    const LinearColour& at(int x, int y) const
    {
        return pixels[static_cast<std::size_t>(y) * width + x];
    }
};

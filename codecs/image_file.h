// SPDX-License-Identifier: GPL-2.0-or-later
// PNG, GIF, JPEG and BMP files read into pixels, and pixels written as PNG.
#pragma once

#include "codecs/input_kind.h"
#include "codecs/rgb_image.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// The largest picture read, in pixels; a larger one is refused before it is decoded.
inline constexpr long long MaxImagePixels = 4096LL * 4096;

// Decodes a picture of the image kind given, turned upright after its Exif orientation;
// transparency is drawn over black, CMYK converted to RGB. False, with the reason, for a
// damaged or oversized file, and for one whose data ends early unless `partial` asks for
// what could be read.
bool decodeImageFile(std::span<const std::uint8_t> bytes, InputKind kind, RgbImage& picture,
                     std::string& reason, bool partial = false);

bool encodePng(const RgbImage& picture, std::vector<std::uint8_t>& bytes, std::string& reason);

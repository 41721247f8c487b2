// SPDX-License-Identifier: GPL-2.0-or-later
// What a picture file's own structure tells before and after a library decodes it: whether
// its data runs whole to its end, a JPEG's colour model, and how the camera held it.
#pragma once

#include "codecs/rgb_image.h"

#include <cstddef>
#include <cstdint>
#include <span>

// Why a picture whose data ends early is refused.
inline constexpr const char* CutShortReason =
    "cut short: its data ends early (--partial reads what there is)";

// How far a walk through a large mapped file goes before it gives back the pages read.
inline constexpr std::size_t ReleaseStepBytes = std::size_t{1} << 20;

struct JpegFacts {
    int components = 0;
    bool adobe = false;   // an Adobe segment, whose CMYK is stored inverted
    int orientation = 1;  // the Exif orientation, 1 (upright) to 8
    bool whole = false;   // every scan's data present, up to the end-of-image marker
};

// Reads the markers of a JPEG; false when it has no frame header.
bool readJpegFacts(std::span<const std::uint8_t> bytes, JpegFacts& facts);

// True when an RLE-compressed BMP's runs stay within its rows and end with the
// end-of-bitmap code inside the file, and when an uncompressed one holds all its rows.
bool bmpDataWhole(std::span<const std::uint8_t> bytes);

// The picture turned upright after an Exif orientation (mirrored, turned or both).
RgbImage upright(const RgbImage& picture, int orientation);

// SPDX-License-Identifier: GPL-2.0-or-later
// GIF files read into pixels: the first frame, on its logical screen.
#pragma once

#include "codecs/rgb_image.h"

#include <cstdint>
#include <span>
#include <string>

// Transparency and a frame's uncovered parts are black. False, with the reason, for a file
// that is not a GIF, is damaged before its first frame, or is larger than maxPixels, and
// for a frame whose data ends early unless `partial` asks for it: the rest is then black,
// as browsers show it.
bool decodeGif(std::span<const std::uint8_t> bytes, long long maxPixels, bool partial,
               RgbImage& picture, std::string& reason);

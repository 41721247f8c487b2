// SPDX-License-Identifier: GPL-2.0-or-later
// A screen that uses every attribute byte (bright black and flash included) and varied
// pixels, for the conversion tests.
#pragma once

#include "model/screen_codec.h"
#include "model/screen_image.h"

#include <string>

inline ScreenImage sampleScreen()
{
    ScreenImage image;
    for (std::size_t i = 0; i < image.bitmap.size(); ++i)
        image.bitmap[i] = static_cast<std::uint8_t>(i * 7 + i / 32 + (i / 256) * 3);
    for (std::size_t i = 0; i < image.attributes.size(); ++i)
        image.attributes[i] = static_cast<std::uint8_t>(i * 5 + i / 256);
    return image;
}

inline std::string screenFileOf(const ScreenImage& image)
{
    const ScreenFileData bytes = encodeScreen(image);
    return {bytes.begin(), bytes.end()};
}

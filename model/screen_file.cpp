// SPDX-License-Identifier: GPL-2.0-or-later
// Loading and saving screens and listings: the codecs joined to the files service.
#include "model/screen_file.h"

#include "model/screen_codec.h"
#include "model/sprite_listing.h"

#include <cstdint>
#include <vector>

// Moves a whole screen, or its listing, between memory and disk. Loading reads the bytes and
// decodes them into the caller's image; both savers build their content first and pass it to
// saveNumberedFile with the caller's counter.
bool loadScreenFile(const std::string& fileName, ScreenImage& image, std::string& reason)
{
    std::vector<std::uint8_t> bytes;
    if (!readInputFile(fileName, ScreenFileBytes, bytes, reason))
        return false;
    image = decodeScreen(bytes);
    return true;
}

SaveResult saveScreenFile(const ScreenImage& image, int& fileCounter)
{
    return saveNumberedFile(fileCounter, ".scr", encodeScreen(image));
}

SaveResult saveSpriteListing(const ScreenImage& image, int& fileCounter)
{
    // Held in a local so that the bytes data() points to stay alive during the call below.
    const std::string listing = spriteListing(image);
    return saveNumberedFile(
        fileCounter, ".spr",
        {reinterpret_cast<const std::uint8_t*>(listing.data()), listing.size()});
}

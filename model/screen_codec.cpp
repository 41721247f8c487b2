// SPDX-License-Identifier: GPL-2.0-or-later
// Decoding and encoding the .scr layout: interleaved bitmap rows, then the attributes.
#include "model/screen_codec.h"

#include <algorithm>

namespace {

constexpr std::uint8_t MissingByte = 0xFF;
constexpr int ByteColumnMask = BitmapRowBytes - 1;

// The bitmap index that file offset `offset` (0..6143) belongs at; the mapping is its
// own inverse, so it serves encoding as well.
constexpr int bitmapIndexOfFileOffset(int offset)
{
    return interleavedRow(offset / BitmapRowBytes) * BitmapRowBytes + (offset & ByteColumnMask);
}

}  // namespace

ScreenImage decodeScreen(std::span<const std::uint8_t> bytes)
{
    ScreenFileData contents;
    contents.fill(MissingByte);
    std::copy_n(bytes.begin(), std::min<std::size_t>(bytes.size(), contents.size()),
                contents.begin());

    ScreenImage image;
    for (int offset = 0; offset < BitmapBytes; ++offset)
        image.bitmap[bitmapIndexOfFileOffset(offset)] = contents[offset];
    std::copy_n(contents.begin() + BitmapBytes, AttributeBytes, image.attributes.begin());
    return image;
}

ScreenFileData encodeScreen(const ScreenImage& image)
{
    ScreenFileData contents;
    for (int offset = 0; offset < BitmapBytes; ++offset)
        contents[offset] = image.bitmap[bitmapIndexOfFileOffset(offset)];
    std::copy(image.attributes.begin(), image.attributes.end(), contents.begin() + BitmapBytes);
    return contents;
}

// SPDX-License-Identifier: GPL-2.0-or-later
// Picture file structure read by hand, after the JPEG, Exif and BMP layouts.
#include "codecs/picture_structure.h"

#include "codecs/byte_order.h"
#include "platform/files.h"

#include <algorithm>
#include <cstring>

namespace {

// The orientation tag of an Exif segment's first directory; 1 when there is none.
int exifOrientation(std::span<const std::uint8_t> segment)
{
    constexpr std::size_t TiffStart = 6;  // after "Exif\0\0"
    constexpr int OrientationTag = 0x0112;
    // The eight bytes after the prefix hold the byte order mark and the directory's offset, so the
    // reads below stay inside the segment.
    if (segment.size() < TiffStart + 8 || std::memcmp(segment.data(), "Exif\0\0", 6) != 0)
        return 1;
    const auto tiff = segment.subspan(TiffStart);
    const bool little = tiff[0] == 'I' && tiff[1] == 'I';
    if (!little && !(tiff[0] == 'M' && tiff[1] == 'M'))
        return 1;
    const auto word = [&](std::size_t at) {
        return little ? littleEndian16(tiff, at) : bigEndian16(tiff, at);
    };
    const auto longWord = [&](std::size_t at) {
        return std::size_t{little ? littleEndian32(tiff, at) : bigEndian32(tiff, at)};
    };
    // Offsets count from the byte order mark, not from the start of the segment.
    const std::size_t directory = longWord(4);
    // Comparing before subtracting keeps the unsigned difference from wrapping.
    if (directory > tiff.size() || tiff.size() - directory < 2)
        return 1;
    const std::size_t entries = static_cast<std::size_t>(word(directory));
    for (std::size_t i = 0; i < entries; ++i) {
        // Entries take 12 bytes after a two-byte count: a directory at 8 has its entries at 10,
        // 22, 34. The count may promise more than the segment holds, so each entry is checked
        // before it is read.
        const std::size_t at = directory + 2 + i * 12;
        if (at + 12 > tiff.size())
            return 1;
        if (word(at) == OrientationTag) {
            // A 16-bit value sits at the start of the entry's four-byte value field in either byte
            // order.
            const int value = word(at + 8);
            return value >= 1 && value <= 8 ? value : 1;
        }
    }
    return 1;
}

// A component's sampling factors; 1 stands for no subsampling relative to the others.
struct Component {
    int horizontal = 1;
    int vertical = 1;
};

}  // namespace

// Walks the markers from just after the two-byte start marker, which the caller must have checked.
// The result tells whether a frame header was seen; `whole` also needs the end marker and, for
// sequential Huffman frames, enough scan data. A walk that breaks off early leaves `whole` as
// reset.
bool readJpegFacts(std::span<const std::uint8_t> b, JpegFacts& facts)
{
    facts = {};
    bool haveFrame = false;
    bool sequentialHuffman = false;
    long long width = 0;
    long long height = 0;
    Component components[4];
    long long entropyBytes = 0;
    std::size_t at = 2;
    while (at + 2 <= b.size()) {
        if (b[at] != 0xFF)
            return haveFrame;
        const std::uint8_t marker = b[at + 1];
        // Any number of FF fill bytes may precede a marker, so FF FF D9 is read as D9.
        if (marker == 0xFF) {
            ++at;
            continue;
        }
        if (marker == 0xD9) {
            facts.whole = haveFrame;
            break;
        }
        // These markers stand alone, with no length after them.
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) {
            at += 2;
            continue;
        }
        if (at + 4 > b.size())
            return haveFrame;
        // The length counts its own two bytes: 17 means 15 bytes of data, just enough for a frame
        // header of three components (6 + 3 * 3).
        const std::size_t length = static_cast<std::size_t>(bigEndian16(b, at + 2));
        if (length < 2 || at + 2 + length > b.size())
            return haveFrame;
        const auto segment = b.subspan(at + 4, length - 2);
        // C4, C8 and CC lie in the same range but do not start a frame.
        const bool startOfFrame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (startOfFrame && segment.size() >= 6) {
            haveFrame = true;
            // Progressive frames are left out because one code there can end many blocks, which
            // breaks the minimum used below.
            sequentialHuffman = marker == 0xC0 || marker == 0xC1;
            // Byte 0 is the sample precision, and the height comes before the width.
            height = bigEndian16(segment, 1);
            width = bigEndian16(segment, 3);
            facts.components = segment[5];
            for (int c = 0; c < std::min(facts.components, 4); ++c) {
                const std::size_t entry = 6 + static_cast<std::size_t>(c) * 3;
                if (entry + 3 > segment.size())
                    return false;
                // Both factors share a byte, so 0x22 gives 2 and 2; a zero is raised to 1 so that
                // the component still counts blocks.
                components[c] = {std::max(1, segment[entry + 1] >> 4),
                                 std::max(1, segment[entry + 1] & 15)};
            }
        } else if (marker == 0xE1) {
            facts.orientation = exifOrientation(segment);
        } else if (marker == 0xEE && segment.size() >= 5 &&
                   std::memcmp(segment.data(), "Adobe", 5) == 0) {
            facts.adobe = true;
        }
        at += 2 + length;
        if (marker != 0xDA)
            continue;
        // The scan's entropy-coded data runs to the next marker other than a restart
        // (FF 00 is a stuffed FF, FF D0..D7 a restart).
        const std::size_t start = at;
        std::size_t releaseAt = at + ReleaseStepBytes;
        while (at + 1 < b.size() &&
               !(b[at] == 0xFF && b[at + 1] != 0x00 && !(b[at + 1] >= 0xD0 && b[at + 1] <= 0xD7))) {
            if (++at == releaseAt) {
                releaseInputPages(b.first(at));
                releaseAt += ReleaseStepBytes;
            }
        }
        // Summed over all scans, with stuffed bytes and restart markers included, so the total can
        // only err towards accepting the file.
        entropyBytes += static_cast<long long>(at - start);
        if (at + 1 >= b.size())
            return haveFrame;
    }
    if (facts.whole && sequentialHuffman && facts.components <= 4 && width > 0 && height > 0) {
        // Every 8x8 block of a sequential scan takes at least a DC and an AC code of one
        // bit each: fewer bits than that cannot hold the frame its header promises.
        int maxHorizontal = 1;
        int maxVertical = 1;
        for (int c = 0; c < facts.components; ++c) {
            maxHorizontal = std::max(maxHorizontal, components[c].horizontal);
            maxVertical = std::max(maxVertical, components[c].vertical);
        }
        long long blocks = 0;
        for (int c = 0; c < facts.components; ++c) {
            // Both divisions round up: at width 17, a component with factor 1 of a maximum 2 has 9
            // samples across, so 2 blocks.
            const long long w =
                (width * components[c].horizontal + maxHorizontal - 1) / maxHorizontal;
            const long long h = (height * components[c].vertical + maxVertical - 1) / maxVertical;
            blocks += ((w + 7) / 8) * ((h + 7) / 8);
        }
        // A 16x16 picture with halved colour has 4 + 1 + 1 blocks and needs 12 bits: two bytes
        // pass, one does not.
        facts.whole = entropyBytes * 8 >= blocks * 2;
    }
    return haveFrame;
}

bool bmpDataWhole(std::span<const std::uint8_t> b)
{
    constexpr std::uint32_t Rle8 = 1;
    constexpr std::uint32_t Rle4 = 2;
    // The compression field, the last one read, ends at byte 34.
    if (b.size() < 34)
        return false;
    const std::uint32_t offset = littleEndian32(b, 10);
    const std::uint32_t header = littleEndian32(b, 14);
    // A 12-byte header lays out its fields differently, so only the offset is checked for it. Past
    // this line the offset lies within the data and the subtraction below cannot wrap.
    if (header == 12 || offset > b.size())
        return offset <= b.size();
    const std::int32_t width = littleEndianSigned32(b, 18);
    const std::int32_t height = littleEndianSigned32(b, 22);
    const int bits = littleEndian16(b, 28);
    const std::uint32_t compression = littleEndian32(b, 30);
    // Widened before negating, as the lowest 32-bit value has no positive counterpart. A negative
    // height only marks rows stored from the top down.
    const long long w = width < 0 ? -static_cast<long long>(width) : width;
    const long long h = height < 0 ? -static_cast<long long>(height) : height;
    if (compression != Rle8 && compression != Rle4) {
        if (compression != 0)
            return true;  // bit fields and the rest: the library's own checks
        // Rows are padded to four bytes: 10 pixels of 24 bits are 240 bits, stored in 32 bytes.
        const long long rowBytes = (w * bits + 31) / 32 * 4;
        return static_cast<long long>(b.size() - offset) >= rowBytes * h;
    }
    // Runs of pixels: a count and a value, or 00 and an escape (end of line, end of
    // bitmap, a move, or a literal run padded to a whole word).
    const long long perByte = compression == Rle8 ? 1 : 2;
    long long x = 0;
    long long y = 0;
    std::size_t at = offset;
    while (at + 2 <= b.size()) {
        const int count = b[at];
        const int code = b[at + 1];
        at += 2;
        if (count > 0) {
            x += count;
        } else if (code == 0) {
            x = 0;
            ++y;
        } else if (code == 1) {
            return true;
        } else if (code == 2) {
            if (at + 2 > b.size())
                return false;
            x += b[at];
            y += b[at + 1];
            at += 2;
        } else {
            // A literal run of 5 pixels takes 5 bytes padded to 6 in Rle8, and 3 padded to 4 in
            // Rle4. If this steps past the end, the loop stops and the data is not whole.
            const std::size_t bytes = static_cast<std::size_t>((code + perByte - 1) / perByte);
            at += (bytes + 1) / 2 * 2;
            x += code;
        }
        // x may equal w after a full row, and y may equal h only at x = 0, after the last row's
        // end of line.
        if (x > w || y > h || (y == h && x > 0))
            return false;
    }
    // The data ran out before an end of bitmap code.
    return false;
}

// Goes through the output and fetches each pixel from its place in the stored picture, so every
// output pixel is written once. The pixels must hold exactly width * height * 3 bytes. Orientation
// 1 or an unknown one gives a plain copy.
RgbImage upright(const RgbImage& picture, int orientation)
{
    if (orientation <= 1 || orientation > 8)
        return picture;
    const int w = picture.width;
    const int h = picture.height;
    // Orientations 5 to 8 swap the sides.
    const bool turned = orientation >= 5;
    RgbImage out{turned ? h : w, turned ? w : h, {}};
    out.pixels.resize(picture.pixels.size());
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            int sx = x;
            int sy = y;
            // For 6, a 3x2 picture becomes 2x3 and its top left pixel comes from (0, 1), the
            // stored bottom left: a quarter turn clockwise. The default is 8, the opposite turn,
            // which starts from the stored top right.
            switch (orientation) {
            case 2: sx = w - 1 - x; break;
            case 3:
                sx = w - 1 - x;
                sy = h - 1 - y;
                break;
            case 4: sy = h - 1 - y; break;
            case 5:
                sx = y;
                sy = x;
                break;
            case 6:
                sx = y;
                sy = h - 1 - x;
                break;
            case 7:
                sx = w - 1 - y;
                sy = h - 1 - x;
                break;
            default:
                sx = w - 1 - y;
                sy = x;
                break;
            }
            const std::size_t from = (static_cast<std::size_t>(sy) * static_cast<std::size_t>(w) +
                                      static_cast<std::size_t>(sx)) *
                3;
            const std::size_t to =
                (static_cast<std::size_t>(y) * static_cast<std::size_t>(out.width) +
                 static_cast<std::size_t>(x)) *
                3;
            std::copy_n(picture.pixels.begin() + static_cast<std::ptrdiff_t>(from), 3,
                        out.pixels.begin() + static_cast<std::ptrdiff_t>(to));
        }
    }
    return out;
}

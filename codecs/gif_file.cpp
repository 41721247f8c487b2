// SPDX-License-Identifier: GPL-2.0-or-later
// A GIF reader of our own: SDL_image's one corrupts memory on damaged files.
#include "codecs/gif_file.h"

#include "codecs/picture_structure.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace {

// Decodes the first frame of a GIF into RGB pixels. Reader walks the file's blocks and joins a
// frame's data sub-blocks into one buffer, CodeReader cuts that into codes, decodeLzw expands them
// to colour indexes, and decodeGif paints these through a colour table, with frameRow undoing
// interlacing. Blocks must be read strictly in file order, since every read moves the one shared
// position. Running out of input is not an error in the helpers: they return zeros, short spans or
// a smaller count, and decodeGif judges the outcome.
constexpr int MaxCodeBits = 12;
constexpr int TableSize = 1 << MaxCodeBits;
constexpr std::uint8_t ImageSeparator = 0x2C;
constexpr std::uint8_t ExtensionIntroducer = 0x21;
constexpr std::uint8_t GraphicControlLabel = 0xF9;

// A position in the input that never passes its end. Reads beyond it give 0 or fewer bytes instead
// of failing, so a caller that must tell the difference asks has() first.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) { }

    // Subtracting cannot wrap because at_ never exceeds the size, whereas at_ + count could
    // overflow for a huge count.
    bool has(std::size_t count) const { return bytes_.size() - at_ >= count; }
    std::uint8_t byte() { return has(1) ? bytes_[at_++] : 0; }
    int word()
    {
        // Low byte first: 0x40 0x01 is 320. It is read in a statement of its own because two
        // byte() calls in one expression could run in either order.
        const int low = byte();
        return low | byte() << 8;
    }
    std::span<const std::uint8_t> take(std::size_t count)
    {
        // Near the end the span is shorter than asked for. It points into the input and copies
        // nothing.
        count = std::min(count, bytes_.size() - at_);
        const auto part = bytes_.subspan(at_, count);
        at_ += count;
        return part;
    }
    // Data sub-blocks up to their empty terminator, appended to `out` when given.
    void subBlocks(std::vector<std::uint8_t>* out)
    {
        // Also ends when the input does, so data without a terminator keeps what was there.
        while (has(1)) {
            const std::uint8_t length = byte();
            if (length == 0)
                return;
            const auto part = take(length);
            if (out != nullptr)
                out->insert(out->end(), part.begin(), part.end());
        }
    }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0;
};

using ColourTable = std::vector<RgbColour>;

ColourTable readColourTable(Reader& reader, std::uint8_t flags)
{
    ColourTable table;
    if ((flags & 0x80) == 0)
        return table;
    // The low three bits give the size: 0 means 2 colours, 7 means 256. If the file stops inside
    // the table, only whole triples are kept.
    const std::size_t count = std::size_t{2} << (flags & 7);
    const auto bytes = reader.take(count * 3);
    for (std::size_t i = 0; i + 2 < bytes.size(); i += 3)
        table.push_back({bytes[i], bytes[i + 1], bytes[i + 2]});
    return table;
}

// LZW codes of growing width, least significant bit first.
class CodeReader {
public:
    explicit CodeReader(const std::vector<std::uint8_t>& data) : data_(data) { }

    bool read(int bits, int& code)
    {
        // Too few bits left means the end: position and code stay untouched.
        if (position_ + static_cast<std::size_t>(bits) > data_.size() * 8)
            return false;
        code = 0;
        // Codes may straddle bytes. With 3-bit codes the byte 0x8C yields 4, then 1, and its top
        // two bits begin the next code.
        for (int i = 0; i < bits; ++i, ++position_)
            code |= ((data_[position_ / 8] >> (position_ % 8)) & 1) << i;
        return true;
    }

private:
    const std::vector<std::uint8_t>& data_;
    std::size_t position_ = 0;
};

// Decodes up to indexes.size() colour indexes and gives their count; stops quietly at the
// end of the stream or at a code that cannot occur.
std::size_t decodeLzw(const std::vector<std::uint8_t>& data, int minimumBits,
                      std::vector<std::uint8_t>& indexes)
{
    // With 2 minimum bits the codes 0 to 3 are colours, 4 clears, 5 ends, 6 is the first free
    // entry, and reading starts at 3 bits.
    const int clear = 1 << minimumBits;
    const int end = clear + 1;
    std::array<std::uint16_t, TableSize> prefix{};
    std::array<std::uint8_t, TableSize> suffix{};
    // A chain of prefixes runs through ever lower codes, so it cannot exceed the table; the extra
    // place is for the byte pushed when code equals next.
    std::array<std::uint8_t, TableSize + 1> stack{};
    for (int i = 0; i < clear; ++i)
        suffix[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);

    CodeReader codes(data);
    int bits = minimumBits + 1;
    int next = clear + 2;
    int previous = -1;
    std::uint8_t first = 0;
    std::size_t out = 0;
    int code = 0;
    while (out < indexes.size() && codes.read(bits, code)) {
        // Moving next back is enough to empty the table: old entries stay in the arrays but are
        // overwritten before a code can reach them.
        if (code == clear) {
            bits = minimumBits + 1;
            next = clear + 2;
            previous = -1;
            continue;
        }
        if (code == end)
            return out;
        // The first code after a clear, or at the start, has no predecessor. It must be a plain
        // colour and adds no entry.
        if (previous < 0) {
            if (code >= clear)
                return out;
            first = static_cast<std::uint8_t>(code);
            indexes[out++] = first;
            previous = code;
            continue;
        }
        if (code > next || (code == next && next >= TableSize))
            return out;
        // The string of a code, last byte first; every entry's prefix is an earlier code.
        std::size_t depth = 0;
        // The code names the entry this very step will create: the previous string plus its own
        // first byte. After a clear, codes 1 and 6 with 2 minimum bits give 1, then 1 1.
        if (code == next)
            stack[depth++] = first;
        int walk = code == next ? previous : code;
        while (walk >= clear) {
            stack[depth++] = suffix[static_cast<std::size_t>(walk)];
            walk = prefix[static_cast<std::size_t>(walk)];
        }
        stack[depth++] = static_cast<std::uint8_t>(walk);
        first = static_cast<std::uint8_t>(walk);
        // Pops the bytes back into reading order. A string that overruns the frame is cut at its
        // end.
        while (depth > 0 && out < indexes.size())
            indexes[out++] = stack[--depth];
        // Once all 4096 entries exist, decoding goes on with the table as it is until a clear code
        // comes.
        if (next < TableSize) {
            prefix[static_cast<std::size_t>(next)] = static_cast<std::uint16_t>(previous);
            suffix[static_cast<std::size_t>(next)] = first;
            ++next;
            // The width grows as soon as the next free code needs another bit: when next reaches
            // 8, reading goes from 3 to 4 bits. At 12 bits it stays.
            if (next == 1 << bits && bits < MaxCodeBits)
                ++bits;
        }
        previous = code;
    }
    return out;
}

// The row of the frame that the n-th decoded row fills, interlaced or not.
int frameRow(int n, int height, bool interlaced)
{
    if (!interlaced)
        return n;
    constexpr std::array<std::pair<int, int>, 4> passes = {{{0, 8}, {4, 8}, {2, 4}, {1, 2}}};
    for (const auto& [start, step] : passes) {
        // Counts the rows this pass holds. For height 10 the passes have 2, 1, 2 and 5 rows, so
        // decoded row 3 is the first of the third pass and fills row 2.
        const int rows = start < height ? (height - start + step - 1) / step : 0;
        if (n < rows)
            return start + n * step;
        n -= rows;
    }
    return height - 1;
}

}  // namespace

bool decodeGif(std::span<const std::uint8_t> bytes, long long maxPixels, bool partial,
               RgbImage& picture, std::string& reason)
{
    // Set up front so that the early returns need not name a reason; success clears it. On failure
    // the picture's size may already have been changed.
    reason = "not a readable GIF (damaged or cut short)";
    Reader reader(bytes);
    // Six signature bytes plus seven for the logical screen. This also ensures that memcmp has its
    // six bytes.
    if (!reader.has(13))
        return false;
    const auto signature = reader.take(6);
    if (std::memcmp(signature.data(), "GIF87a", 6) != 0 &&
        std::memcmp(signature.data(), "GIF89a", 6) != 0)
        return false;
    const int screenWidth = reader.word();
    const int screenHeight = reader.word();
    const std::uint8_t screenFlags = reader.byte();
    reader.take(2);  // background colour and aspect
    const ColourTable global = readColourTable(reader, screenFlags);

    // No index equals -1, so it means no transparent colour. The value holds until another graphic
    // control block replaces it.
    int transparent = -1;
    while (reader.has(1)) {
        const std::uint8_t block = reader.byte();
        if (block == ExtensionIntroducer) {
            const std::uint8_t label = reader.byte();
            std::vector<std::uint8_t> data;
            reader.subBlocks(&data);
            // The block holds flags, two bytes of delay and then the transparent index, which
            // counts only if the lowest flag is set.
            if (label == GraphicControlLabel && data.size() >= 4)
                transparent = (data[0] & 1) != 0 ? data[3] : -1;
            continue;
        }
        if (block != ImageSeparator)
            return false;  // the trailer or garbage before any frame
        if (!reader.has(9))
            return false;
        const int left = reader.word();
        const int top = reader.word();
        const int width = reader.word();
        const int height = reader.word();
        const std::uint8_t flags = reader.byte();
        const ColourTable local = readColourTable(reader, flags);
        const int minimumBits = reader.byte();
        // More than 8 bits would give colour indexes that do not fit a byte.
        if (width == 0 || height == 0 || minimumBits < 2 || minimumBits > 8)
            return false;

        // The frame on its logical screen when it fits there, else alone.
        const bool onScreen = left + width <= screenWidth && top + height <= screenHeight;
        picture.width = onScreen ? screenWidth : width;
        picture.height = onScreen ? screenHeight : height;
        // Tested before the buffers are allocated and in long long, as 65535 x 65535 overflows an
        // int. The frame is never larger than the picture, so this bounds the index buffer as
        // well.
        if (static_cast<long long>(picture.width) * picture.height > maxPixels) {
            reason = "image of " + std::to_string(picture.width) + "x" +
                std::to_string(picture.height) + " pixels is empty or too large";
            return false;
        }
        std::vector<std::uint8_t> data;
        reader.subBlocks(&data);
        std::vector<std::uint8_t> indexes(static_cast<std::size_t>(width) * height);
        const std::size_t decoded = decodeLzw(data, minimumBits, indexes);
        // With `partial` set, a short stream is accepted and the pixels it lacks stay black.
        if (decoded < indexes.size() && !partial) {
            reason = CutShortReason;
            return false;
        }

        const ColourTable& table = local.empty() ? global : local;
        // Black is the ground for whatever the frame does not paint: the screen around it,
        // transparent pixels and indexes beyond the table.
        picture.pixels.assign(static_cast<std::size_t>(picture.width) * picture.height * 3, 0);
        const int x0 = onScreen ? left : 0;
        const int y0 = onScreen ? top : 0;
        for (int n = 0; n < height; ++n) {
            const int y = y0 + frameRow(n, height, (flags & 0x40) != 0);
            for (int x = 0; x < width; ++x) {
                // Counts in decoding order, before interlacing is undone, because that is how
                // `decoded` counts. A cut interlaced frame therefore has its gaps spread over the
                // height.
                const std::size_t at = static_cast<std::size_t>(n) * width + x;
                const int index = indexes[at];
                if (at >= decoded || index == transparent ||
                    static_cast<std::size_t>(index) >= table.size())
                    continue;
                const RgbColour colour = table[static_cast<std::size_t>(index)];
                const std::size_t to = (static_cast<std::size_t>(y) * picture.width + x0 + x) * 3;
                picture.pixels[to] = colour.red;
                picture.pixels[to + 1] = colour.green;
                picture.pixels[to + 2] = colour.blue;
            }
        }
        reason.clear();
        // Returns from inside the loop after one frame, so later frames of an animation are not
        // read.
        return true;
    }
    // The input ended after the header or extensions without an image; the reason set at the start
    // stands.
    return false;
}

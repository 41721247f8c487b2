// SPDX-License-Identifier: GPL-2.0-or-later
// ZX0 streams written and read. The bits go into bytes from the top bit down; a bit byte is
// taken from the stream when the first of its bits is needed, so bytes and bits interleave
// in the order a decoder meets them. A new offset's low byte lends its bit 0 to the first
// bit of the length that follows.
#include "codecs/zx0_format.h"

#include <algorithm>

namespace {

// Checks, measures, writes and reads ZX0 streams. zx0Encode walks a parse and feeds BitWriter, and
// zx0Decode takes the same bits and bytes back through BitReader, so any change to one side must
// be mirrored on the other. zx0ParseBits adds up what zx0Encode emits without writing it. Encoding
// checks nothing itself: its blocks must already pass zx0ParseFits. Reader and writer each keep
// one open bit byte and a flag for a bit lent by an offset's low byte.
constexpr int EndMarker = 256;  // the offset's high part that ends the stream
constexpr int OffsetLowBits = 7;
// Offsets go in steps of 128 for the high part. The largest, 32640, has high part 255, so 256
// stays free for the end marker.
constexpr int OffsetLowSpan = 1 << OffsetLowBits;

class BitWriter {
public:
    explicit BitWriter(std::vector<std::uint8_t>& out) : out_(out) { }

    void byte(std::uint8_t value) { out_.push_back(value); }

    void bit(bool value)
    {
        // The lent bit bypasses the open bit byte, whose mask stays as it was. Bit 0 of the last
        // byte must still be 0, since a false value writes nothing.
        if (lent_) {
            if (value)
                out_.back() |= 1;
            lent_ = false;
            return;
        }
        // A zero mask means no bit byte is open. The new one is reserved at the present end and
        // remembered by index, because whole bytes may follow it before its eight bits are used
        // and the vector may move.
        if (mask_ == 0) {
            mask_ = 0x80;
            bitByte_ = out_.size();
            out_.push_back(0);
        }
        if (value)
            out_[bitByte_] = static_cast<std::uint8_t>(out_[bitByte_] | mask_);
        mask_ >>= 1;
    }

    // Interlaced Elias gamma: for each bit below the top one, a 0 then the bit; then a 1.
    void gamma(int value, bool inverted = false)
    {
        // For 5 (binary 101) top becomes 4, and the loop sends 0 0 for the bit of 2, 0 1 for the
        // bit of 1, then the closing 1: 00011. The value 1 is the closing bit alone. `inverted`
        // flips the data bits, not the bits that say go on or stop.
        int top = 1;
        while (top * 2 <= value)
            top *= 2;
        for (top >>= 1; top > 0; top >>= 1) {
            bit(false);
            bit(((value & top) != 0) != inverted);
        }
        bit(true);
    }

    // The next bit goes into bit 0 of the byte just written.
    void lendNextBit() { lent_ = true; }

private:
    std::vector<std::uint8_t>& out_;
    std::size_t bitByte_ = 0;
    int mask_ = 0;
    bool lent_ = false;
};

class BitReader {
public:
    explicit BitReader(std::span<const std::uint8_t> in) : in_(in) { }

    bool byte(std::uint8_t& value)
    {
        if (at_ >= in_.size())
            return false;
        value = in_[at_++];
        // Kept for a lent bit. Bit bytes pass through here too, so lendNextBit must follow the
        // read of its byte directly.
        last_ = value;
        return true;
    }

    bool bit(bool& value)
    {
        if (lent_) {
            lent_ = false;
            value = (last_ & 1) != 0;
            return true;
        }
        // The mask starts at 0, and shifting it keeps it 0, so the first call loads a byte, as
        // does the one after bit 0 was used.
        mask_ >>= 1;
        if (mask_ == 0) {
            mask_ = 0x80;
            if (!byte(bits_))
                return false;
        }
        value = (bits_ & mask_) != 0;
        return true;
    }

    // Values above `cap` are refused as damage.
    bool gamma(int& value, int cap, bool inverted = false)
    {
        // The top 1 is implied. From 00011 the value grows 1, 2, 5. A value of 1 is returned
        // whatever the cap, so callers still check the size.
        value = 1;
        for (;;) {
            bool stop = false;
            if (!bit(stop))
                return false;
            if (stop)
                return true;
            bool data = false;
            if (!bit(data))
                return false;
            value = value * 2 + (data != inverted ? 1 : 0);
            if (value > cap)
                return false;
        }
    }

    void lendNextBit() { lent_ = true; }

private:
    std::span<const std::uint8_t> in_;
    std::size_t at_ = 0;
    std::uint8_t bits_ = 0;
    std::uint8_t last_ = 0;
    int mask_ = 0;
    bool lent_ = false;
};

}  // namespace

// Replays the blocks over the data, keeping the position and the last offset as a decoder would,
// and compares each copy with what it would yield.
bool zx0ParseFits(std::span<const std::uint8_t> data, const std::vector<Zx0Block>& blocks)
{
    std::size_t at = 0;
    int last = Zx0InitialOffset;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const Zx0Block& block = blocks[i];
        const bool afterLiteral = i > 0 && blocks[i - 1].kind == Zx0BlockKind::Literal;
        // A negative length wraps here, but the test below looks at block.length first.
        const auto length = static_cast<std::size_t>(block.length);
        if (block.length < 1 || at + length > data.size())
            return false;
        if (i == 0 && block.kind != Zx0BlockKind::Literal)
            return false;
        if (block.kind == Zx0BlockKind::Literal) {
            if (afterLiteral)
                return false;
        } else {
            // One bit names the next block: after a literal it chooses between the two copies,
            // after a copy between a literal and a new offset. A last-offset copy after a copy
            // therefore has no code.
            if (block.kind == Zx0BlockKind::LastOffset && (i == 0 || !afterLiteral))
                return false;
            if (block.kind == Zx0BlockKind::NewOffset) {
                // A new offset's length is stored less one, and gamma cannot code 0, so 2 is the
                // shortest.
                if (block.offset < 1 || block.offset > Zx0MaxOffset || block.length < 2)
                    return false;
                last = block.offset;
            }
            // The last offset may come from an earlier block, or be the initial 1, so it is tested
            // against the position for both kinds of copy.
            if (static_cast<std::size_t>(last) > at)
                return false;
            for (std::size_t k = 0; k < length; ++k)
                if (data[at + k] != data[at + k - static_cast<std::size_t>(last)])
                    return false;
        }
        at += length;
    }
    return at == data.size() && !data.empty();
}

long zx0ParseBits(const std::vector<Zx0Block>& blocks)
{
    // The end marker costs a flag bit and 17 bits for 256. One literal of 3 bytes thus makes 3 +
    // 24 + 18 = 45 bits, or 6 bytes.
    long bits = 1 + zx0GammaBits(EndMarker);
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const Zx0Block& block = blocks[i];
        switch (block.kind) {
        case Zx0BlockKind::Literal:
            bits += (i == 0 ? 0 : 1) + zx0GammaBits(block.length) + 8L * block.length;
            break;
        case Zx0BlockKind::LastOffset: bits += 1 + zx0GammaBits(block.length); break;
        case Zx0BlockKind::NewOffset:
            // The flag, the high part, the low byte, then the length, whose first bit is free
            // inside the low byte. Offset 129 with length 2 costs 1 + 3 + 8 + 0 = 12 bits.
            bits += 1 + zx0GammaBits((block.offset - 1) / OffsetLowSpan + 1) + 8 +
                zx0GammaBits(block.length - 1) - 1;
            break;
        }
    }
    return bits;
}

std::vector<std::uint8_t> zx0Encode(std::span<const std::uint8_t> data,
                                    const std::vector<Zx0Block>& blocks)
{
    std::vector<std::uint8_t> out;
    BitWriter writer(out);
    std::size_t at = 0;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const Zx0Block& block = blocks[i];
        switch (block.kind) {
        case Zx0BlockKind::Literal:
            // The first block is known to be a literal, so it has no flag.
            if (i > 0)
                writer.bit(false);
            writer.gamma(block.length);
            for (int k = 0; k < block.length; ++k)
                writer.byte(data[at + static_cast<std::size_t>(k)]);
            break;
        case Zx0BlockKind::LastOffset:
            writer.bit(false);
            writer.gamma(block.length);
            break;
        case Zx0BlockKind::NewOffset: {
            writer.bit(true);
            // Offset 130 gives high 2 and low 127 - 1 = 126, written as 252; the decoder gets back
            // 2 * 128 - 126 = 130.
            const int high = (block.offset - 1) / OffsetLowSpan + 1;
            const int low = OffsetLowSpan - 1 - (block.offset - 1) % OffsetLowSpan;
            writer.gamma(high, true);
            writer.byte(static_cast<std::uint8_t>(low << 1));
            writer.lendNextBit();
            writer.gamma(block.length - 1);
            break;
        }
        }
        at += static_cast<std::size_t>(block.length);
    }
    // The end looks like a new offset whose high part is 256; no low byte or length follows.
    writer.bit(true);
    writer.gamma(EndMarker, true);
    return out;
}

// Runs as a state machine: each block ends by reading the bit that names the next. On failure
// `data` keeps what was decoded so far, and bytes after the end marker are not looked at.
bool zx0Decode(std::span<const std::uint8_t> stream, std::vector<std::uint8_t>& data,
               std::size_t limit)
{
    data.clear();
    BitReader reader(stream);
    const int lengthCap = static_cast<int>(std::min<std::size_t>(limit, 1u << 30));
    int last = Zx0InitialOffset;
    const auto copy = [&](int length) {
        if (static_cast<std::size_t>(last) > data.size() ||
            data.size() + static_cast<std::size_t>(length) > limit)
            return false;
        // Byte by byte, since a copy may overlap its own output: after an A, offset 1 and length 4
        // append AAAA.
        for (int k = 0; k < length; ++k)
            data.push_back(data[data.size() - static_cast<std::size_t>(last)]);
        return true;
    };
    enum class Next { Literal, LastOffset, NewOffset } next = Next::Literal;
    for (;;) {
        int length = 0;
        bool bit = false;
        switch (next) {
        case Next::Literal:
            if (!reader.gamma(length, lengthCap) ||
                data.size() + static_cast<std::size_t>(length) > limit)
                return false;
            for (int k = 0; k < length; ++k) {
                std::uint8_t value = 0;
                if (!reader.byte(value))
                    return false;
                data.push_back(value);
            }
            if (!reader.bit(bit))
                return false;
            next = bit ? Next::NewOffset : Next::LastOffset;
            break;
        case Next::LastOffset:
            if (!reader.gamma(length, lengthCap) || !copy(length) || !reader.bit(bit))
                return false;
            next = bit ? Next::NewOffset : Next::Literal;
            break;
        case Next::NewOffset: {
            int high = 0;
            if (!reader.gamma(high, EndMarker, true))
                return false;
            // Tested before the low byte is read, as the marker has none.
            if (high == EndMarker)
                return true;
            std::uint8_t low = 0;
            if (!reader.byte(low))
                return false;
            last = high * OffsetLowSpan - (low >> 1);
            reader.lendNextBit();
            // The length was stored less one, hence length + 1.
            if (!reader.gamma(length, lengthCap) || !copy(length + 1) || !reader.bit(bit))
                return false;
            next = bit ? Next::NewOffset : Next::Literal;
            break;
        }
        }
    }
}

// SPDX-License-Identifier: GPL-2.0-or-later
// Telling input kinds apart by signature and extension.
#include "codecs/input_kind.h"

#include "codecs/byte_order.h"
#include "codecs/z80_header.h"
#include "platform/files.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <string_view>

namespace {

// Decides what an input holds from its first bytes, then its layout, then its name.
// detectInputKind tries the signatures first. Only for an input without a name, and of a length
// other than a plain screen's, does it go on to the structural checks for tapes and snapshots.
// Otherwise the extension is looked up in KindWords, and Screen is the answer when nothing
// matches. The predicates at the end group the kinds so that callers can pick a decoder, and
// nothing here keeps state between calls.
constexpr std::size_t ScreenBytes = 6912;

struct KindWord {
    std::string_view word;
    InputKind kind;
};

// Words must be in lower case here, because inputKindOfWord lowers its argument but compares the
// entries as they stand. The array's size is part of its type, so a new word needs the count
// raised too.
constexpr std::array<KindWord, 11> KindWords = {{
    {"scr", InputKind::Screen},
    {"png", InputKind::Png},
    {"gif", InputKind::Gif},
    {"jpg", InputKind::Jpeg},
    {"jpeg", InputKind::Jpeg},
    {"bmp", InputKind::Bmp},
    {"sna", InputKind::Sna},
    {"z80", InputKind::Z80},
    {"szx", InputKind::Szx},
    {"tap", InputKind::Tap},
    {"tzx", InputKind::Tzx},
}};

// The length is compared first, so an input shorter than the signature is a plain mismatch and
// memcmp never reads past its end.
bool startsWith(std::span<const std::uint8_t> bytes, std::string_view signature)
{
    return bytes.size() >= signature.size() &&
        std::memcmp(bytes.data(), signature.data(), signature.size()) == 0;
}

// "BM" alone starts many a screen: a BMP also needs its reserved words zero and a known
// header size.
bool looksLikeBmp(std::span<const std::uint8_t> bytes)
{
    // The 18 bytes are what the checks read: the four-byte header size at offset 14 ends at byte
    // 17.
    if (bytes.size() < 18 || !startsWith(bytes, "BM") || littleEndian32(bytes, 6) != 0)
        return false;
    const std::uint32_t header = littleEndian32(bytes, 14);
    return header == 12 || header == 40 || header == 52 || header == 56 || header == 64 ||
        header == 108 || header == 124;
}

// FF D8 FF and a marker that may open a JPEG stream.
bool looksLikeJpeg(std::span<const std::uint8_t> bytes)
{
    if (bytes.size() < 4 || bytes[0] != 0xFF || bytes[1] != 0xD8 || bytes[2] != 0xFF)
        return false;
    const std::uint8_t marker = bytes[3];
    return (marker >= 0xE0 && marker <= 0xEF) || marker == 0xDB || marker == 0xC0 ||
        marker == 0xC2 || marker == 0xC4 || marker == 0xDD || marker == 0xFE;
}

// The layouts of snapshots and tapes that carry no signature, for an input without a name.
constexpr std::size_t Sna48Bytes = 27 + 49152;
constexpr std::size_t Sna128Bytes = Sna48Bytes + 4 + 5 * 16384;
constexpr std::size_t Sna128AllPagesBytes = Sna128Bytes + 16384;

bool looksLikeSna(std::span<const std::uint8_t> bytes)
{
    return bytes.size() == Sna48Bytes || bytes.size() == Sna128Bytes ||
        bytes.size() == Sna128AllPagesBytes;
}

// Version 1: a program counter and the 48K stored whole or compressed up to its end
// marker; versions 2 and 3: program counter 0 and an extra header of a known length.
bool looksLikeZ80(std::span<const std::uint8_t> bytes)
{
    if (bytes.size() < Z80HeaderBytes + 4)
        return false;
    if (littleEndian16(bytes, Z80ProgramCounterAt) == 0)
        return isZ80SecondHeaderLength(littleEndian16(bytes, Z80HeaderBytes));
    const std::uint8_t flags = bytes[Z80FlagsAt];
    const bool compressed = (flags & Z80Version1Packed) != 0 && flags != 0xFF;
    return compressed ? std::equal(Z80EndMark.begin(), Z80EndMark.end(), bytes.end() - 4)
                      : bytes.size() == Z80HeaderBytes + Z80Version1MemoryBytes;
}

// A chain of blocks, each a length, a flag, data and the XOR checksum of them, that ends
// exactly at the end.
bool looksLikeTap(std::span<const std::uint8_t> bytes)
{
    std::size_t at = 0;
    while (at + 2 <= bytes.size()) {
        const std::size_t length = littleEndian16(bytes, at);
        if (length < 2 || bytes.size() - at - 2 < length)
            return false;
        std::uint8_t checksum = 0;
        for (std::size_t i = 0; i < length; ++i)
            checksum ^= bytes[at + 2 + i];
        if (checksum != 0)
            return false;
        at += 2 + length;
    }
    return at == bytes.size() && at > 0;
}

}  // namespace

std::string extensionOf(const std::string& name)
{
    std::string extension = fileExtension(name);
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char above 0x7F may have.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

// Leaves `kind` untouched when no entry matches, so a caller's default survives.
bool inputKindOfWord(const std::string& word, InputKind& kind)
{
    std::string lower = word;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const KindWord& entry : KindWords) {
        if (entry.word == lower) {
            kind = entry.kind;
            return true;
        }
    }
    return false;
}

InputKind inputKindOfExtension(const std::string& name)
{
    InputKind kind = InputKind::Screen;
    const std::string extension = extensionOf(name);
    return !extension.empty() && inputKindOfWord(extension, kind) ? kind : InputKind::Screen;
}

InputKind detectInputKind(std::span<const std::uint8_t> bytes, const std::string& name)
{
    if (startsWith(bytes, "\x89PNG\r\n\x1A\n"))
        return InputKind::Png;
    if (startsWith(bytes, "GIF87a") || startsWith(bytes, "GIF89a"))
        return InputKind::Gif;
    if (looksLikeJpeg(bytes))
        return InputKind::Jpeg;
    if (looksLikeBmp(bytes))
        return InputKind::Bmp;
    if (startsWith(bytes, "ZXST"))
        return InputKind::Szx;
    if (startsWith(bytes, "ZXTape!\x1A"))
        return InputKind::Tzx;
    // The check with the strongest evidence runs first: a tape has to pass its checksums, while a
    // .sna is told by length alone. A 6912-byte input skips all three and stays a screen.
    if (name.empty() && bytes.size() != ScreenBytes) {
        if (looksLikeTap(bytes))
            return InputKind::Tap;
        if (looksLikeSna(bytes))
            return InputKind::Sna;
        if (looksLikeZ80(bytes))
            return InputKind::Z80;
    }
    return inputKindOfExtension(name);
}

// These kinds are the ones for which decodeDetectedInput lets a snapshot's or tape's extension be
// tried before the signature's answer.
bool hasWeakSignature(InputKind kind)
{
    return kind == InputKind::Jpeg || kind == InputKind::Bmp;
}

bool isImageKind(InputKind kind)
{
    return kind == InputKind::Png || kind == InputKind::Gif || kind == InputKind::Jpeg ||
        kind == InputKind::Bmp;
}

bool isSnapshotKind(InputKind kind)
{
    return kind == InputKind::Sna || kind == InputKind::Z80 || kind == InputKind::Szx;
}

bool isTapeKind(InputKind kind)
{
    return kind == InputKind::Tap || kind == InputKind::Tzx;
}

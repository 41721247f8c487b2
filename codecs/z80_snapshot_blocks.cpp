// SPDX-License-Identifier: GPL-2.0-or-later
#include "codecs/z80_snapshot_blocks.h"

#include "codecs/byte_order.h"
#include "codecs/spectrum_pages.h"
#include "codecs/z80_header.h"

#include <algorithm>
#include <cstddef>

namespace {

constexpr std::size_t BlockHeadBytes = 3;  // the length word, then the page
constexpr std::size_t StoredWhole = 0xFFFF;
constexpr int InterfaceRomPage = 1;
constexpr std::uint8_t RunMark = 0xED;
constexpr std::size_t RunBytes = 4;

// ED ED n b stands for n bytes b; anything else for itself. The library reads a run that
// starts within the packed bytes whole, whatever follows them; false when that would be
// past the end of the file (`readable`, from the packed bytes on).
bool unpackedLength(std::span<const std::uint8_t> readable, std::size_t packed, std::size_t& length)
{
    length = 0;
    std::size_t at = 0;
    while (at < packed) {
        if (at + 1 < packed && readable[at] == RunMark && readable[at + 1] == RunMark) {
            if (readable.size() - at < RunBytes)
                return false;
            length += readable[at + 2];
            at += RunBytes;
        } else {
            ++length;
            ++at;
        }
    }
    return true;
}

// Version 1 packs the 48K memory as one block up to the first end mark.
bool version1Whole(std::span<const std::uint8_t> bytes, std::string& reason)
{
    if ((bytes[Z80FlagsAt] & Z80Version1Packed) == 0)
        return true;
    const auto data = bytes.subspan(Z80HeaderBytes);
    const auto mark = std::search(data.begin(), data.end(), Z80EndMark.begin(), Z80EndMark.end());
    // Without one the library refuses the file itself.
    if (mark == data.end())
        return true;
    std::size_t unpacked = 0;
    if (!unpackedLength(data, static_cast<std::size_t>(mark - data.begin()), unpacked)) {
        reason = "its memory is cut short";
        return false;
    }
    if (unpacked != Z80Version1MemoryBytes) {
        reason = unpacksShort("memory", unpacked, Z80Version1MemoryBytes);
        return false;
    }
    return true;
}

}  // namespace

bool z80ForLibrary(std::span<const std::uint8_t> bytes, std::vector<std::uint8_t>& storage,
                   std::span<const std::uint8_t>& file, std::string& reason)
{
    file = bytes;
    // The library reads the headers whatever the file's length.
    const auto headerCutShort = [&reason] {
        reason = "its header is cut short";
        return false;
    };
    if (bytes.size() < Z80HeaderBytes)
        return headerCutShort();
    // Version 1 has its program counter in the first header.
    if (littleEndian16(bytes, Z80ProgramCounterAt) != 0)
        return version1Whole(bytes, reason);
    if (bytes.size() < Z80HeaderBytes + 2)
        return headerCutShort();
    // Versions 2 and 3 say how long their second header is; any other length the library
    // refuses.
    const std::size_t extra = littleEndian16(bytes, Z80HeaderBytes);
    if (!isZ80SecondHeaderLength(extra))
        return true;
    const std::size_t first = Z80HeaderBytes + 2 + extra;
    if (first > bytes.size())
        return headerCutShort();

    // The blocks, head and bytes, up to the end or to what the library deals with itself:
    // a block running past the end, or what an extension puts after the blocks.
    struct Block {
        std::size_t at;
        std::size_t size;
        int page;
    };
    std::vector<Block> blocks;
    std::size_t at = first;
    while (at < bytes.size()) {
        if (bytes.size() - at < BlockHeadBytes) {
            reason = "its last block is cut short";
            return false;
        }
        const std::size_t length = littleEndian16(bytes, at);
        const int page = bytes[at + 2];
        const std::size_t stored = length == StoredWhole ? PageBytes : length;
        if (stored > bytes.size() - at - BlockHeadBytes || (length == 0 && page == 0))
            break;
        if (length != StoredWhole) {
            std::size_t unpacked = 0;
            if (!unpackedLength(bytes.subspan(at + BlockHeadBytes), length, unpacked)) {
                reason = "its page " + std::to_string(page) + " is cut short";
                return false;
            }
            if (unpacked < PageBytes) {
                reason = unpacksShort("page " + std::to_string(page), unpacked, PageBytes);
                return false;
            }
        }
        blocks.push_back({at, BlockHeadBytes + stored, page});
        at += BlockHeadBytes + stored;
    }
    const auto interfaceRom = [](const Block& block) {
        return block.page == InterfaceRomPage;
    };
    if (std::none_of(blocks.begin(), blocks.end(), interfaceRom))
        return true;

    const auto from = [bytes](std::size_t offset) {
        return bytes.begin() + static_cast<std::ptrdiff_t>(offset);
    };
    storage.assign(bytes.begin(), from(first));
    for (const Block& block : blocks) {
        if (!interfaceRom(block))
            storage.insert(storage.end(), from(block.at), from(block.at + block.size));
    }
    storage.insert(storage.end(), from(at), bytes.end());
    file = storage;
    return true;
}

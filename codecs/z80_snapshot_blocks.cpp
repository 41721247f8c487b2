// SPDX-License-Identifier: GPL-2.0-or-later
#include "codecs/z80_snapshot_blocks.h"

#include <cstddef>

namespace {

constexpr std::size_t BaseHeaderBytes = 30;
constexpr std::size_t BlockHeadBytes = 3;  // the length word, then the page
constexpr std::size_t PageBytes = 16384;
constexpr std::size_t StoredWhole = 0xFFFF;
constexpr int InterfaceRomPage = 1;
constexpr std::uint8_t RunMark = 0xED;

std::size_t wordAt(std::span<const std::uint8_t> bytes, std::size_t at)
{
    return bytes[at] | static_cast<std::size_t>(bytes[at + 1]) << 8;
}

// ED ED n b stands for n bytes b; anything else for itself. False when the last run is
// cut short.
bool unpackedLength(std::span<const std::uint8_t> packed, std::size_t& length)
{
    length = 0;
    std::size_t at = 0;
    while (at < packed.size()) {
        if (at + 1 < packed.size() && packed[at] == RunMark && packed[at + 1] == RunMark) {
            if (packed.size() - at < 4)
                return false;
            length += packed[at + 2];
            at += 4;
        } else {
            ++length;
            ++at;
        }
    }
    return true;
}

}  // namespace

bool z80ForLibrary(std::span<const std::uint8_t> bytes, std::vector<std::uint8_t>& storage,
                   std::span<const std::uint8_t>& file, std::string& reason)
{
    file = bytes;
    // Version 1, with its program counter in the first header, is one block the library
    // checks itself; a header cut short it refuses.
    if (bytes.size() < BaseHeaderBytes + 2 || wordAt(bytes, 6) != 0)
        return true;
    const std::size_t first = BaseHeaderBytes + 2 + wordAt(bytes, BaseHeaderBytes);
    if (first > bytes.size())
        return true;

    // The blocks, head and bytes, up to the end or to what the library deals with itself:
    // a block running past the end, or what an extension puts after the blocks.
    struct Block {
        std::size_t at;
        std::size_t size;
        int page;
    };
    std::vector<Block> blocks;
    bool interfaceRom = false;
    std::size_t at = first;
    while (at < bytes.size()) {
        if (bytes.size() - at < BlockHeadBytes) {
            reason = "its last block is cut short";
            return false;
        }
        const std::size_t length = wordAt(bytes, at);
        const int page = bytes[at + 2];
        const std::size_t stored = length == StoredWhole ? PageBytes : length;
        if (stored > bytes.size() - at - BlockHeadBytes || (length == 0 && page == 0))
            break;
        if (length != StoredWhole) {
            std::size_t unpacked = 0;
            if (!unpackedLength(bytes.subspan(at + BlockHeadBytes, length), unpacked)) {
                reason = "its page " + std::to_string(page) + " is cut short";
                return false;
            }
            if (unpacked < PageBytes) {
                reason = "its page " + std::to_string(page) + " unpacks to " +
                    std::to_string(unpacked) + " of " + std::to_string(PageBytes) + " bytes";
                return false;
            }
        }
        blocks.push_back({at, BlockHeadBytes + stored, page});
        interfaceRom = interfaceRom || page == InterfaceRomPage;
        at += BlockHeadBytes + stored;
    }
    if (!interfaceRom)
        return true;

    const auto from = [bytes](std::size_t offset) {
        return bytes.begin() + static_cast<std::ptrdiff_t>(offset);
    };
    storage.assign(bytes.begin(), from(first));
    for (const Block& block : blocks) {
        if (block.page != InterfaceRomPage)
            storage.insert(storage.end(), from(block.at), from(block.at + block.size));
    }
    storage.insert(storage.end(), from(at), bytes.end());
    file = storage;
    return true;
}

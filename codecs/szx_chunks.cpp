// SPDX-License-Identifier: GPL-2.0-or-later
#include "codecs/szx_chunks.h"

#include "codecs/byte_order.h"
#include "codecs/spectrum_pages.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

namespace {

// Copies from a .szx only the chunks that matter for the screen, in three passes: list the whole
// chunks, find the last RAMP chunk for each screen page, then write out the kept ones in file
// order. The listed chunks and the packed streams are views into the input, which must outlive
// them; only the output file holds bytes of its own.
constexpr std::size_t HeaderBytes = 8;
constexpr std::size_t ChunkHeadBytes = 8;
// A RAMP chunk's flags word and page byte come before the page's bytes.
constexpr std::size_t RampHeadBytes = 3;
constexpr std::uint8_t RampPacked = 0x01;
constexpr std::array<int, 2> ScreenPages = {ScreenPage, ShadowScreenPage};

struct Chunk {
    std::string_view id;
    std::span<const std::uint8_t> whole;  // head and body
    std::span<const std::uint8_t> body;
};

std::string_view idOf(std::span<const std::uint8_t> head)
{
    return {reinterpret_cast<const char*>(head.data()), 4};
}

bool isScreenPage(const Chunk& chunk, int page)
{
    return chunk.id == "RAMP" && chunk.body.size() >= RampHeadBytes && chunk.body[2] == page;
}

}  // namespace

ScreenChunks screenChunksOfSzx(std::span<const std::uint8_t> szx)
{
    ScreenChunks kept;
    // Too short for a header, the file is passed on as it is, with no packed pages listed.
    if (szx.size() < HeaderBytes) {
        kept.file.assign(szx.begin(), szx.end());
        return kept;
    }
    std::vector<Chunk> chunks;
    std::size_t at = HeaderBytes;
    // `at` never passes the end, so the subtraction cannot wrap.
    while (szx.size() - at >= ChunkHeadBytes) {
        const auto head = szx.subspan(at, ChunkHeadBytes);
        const std::size_t length = littleEndian32(head, 4);
        // Compared with what is left after the head, not by adding to `at`. In a 20-byte file the
        // first chunk has 4 bytes of room, so a length of 5 stops the walk with `at` still on its
        // head.
        if (length > szx.size() - at - ChunkHeadBytes)
            break;
        chunks.push_back({idOf(head), szx.subspan(at, ChunkHeadBytes + length),
                          szx.subspan(at + ChunkHeadBytes, length)});
        at += ChunkHeadBytes + length;
    }

    // The last chunk of each screen page is the one the library would keep.
    std::array<std::size_t, ScreenPages.size()> last;
    // An index no chunk has, meaning that the page was not found.
    last.fill(chunks.size());
    for (std::size_t i = 0; i < chunks.size(); ++i) {
        for (std::size_t p = 0; p < ScreenPages.size(); ++p) {
            if (isScreenPage(chunks[i], ScreenPages[p]))
                last[p] = i;
        }
    }

    kept.file.assign(szx.begin(), szx.begin() + HeaderBytes);
    for (std::size_t i = 0; i < chunks.size(); ++i) {
        const Chunk& chunk = chunks[i];
        const auto page = std::find(last.begin(), last.end(), i);
        if (page != last.end()) {
            // Reading the flags is in bounds, as isScreenPage only accepted bodies of at least
            // three bytes.
            if ((chunk.body[0] & RampPacked) != 0)
                kept.packed.push_back({ScreenPages[static_cast<std::size_t>(page - last.begin())],
                                       chunk.body.subspan(RampHeadBytes)});
        } else if (chunk.id != "SPCR") {
            // Drops the other chunks, including earlier RAMP chunks of a page that comes again.
            continue;
        }
        kept.file.insert(kept.file.end(), chunk.whole.begin(), chunk.whole.end());
    }
    // A chunk cut short stays, for the library to refuse the file as it would.
    kept.file.insert(kept.file.end(), szx.begin() + static_cast<std::ptrdiff_t>(at), szx.end());
    return kept;
}

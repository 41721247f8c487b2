// SPDX-License-Identifier: GPL-2.0-or-later
// A .szx cut down to what its screen needs before libspectrum reads it. The library keeps
// each chunk's memory in one slot of the snapshot: a chunk given twice loses the first
// one's memory, a RAM page numbered past 15 is stored beyond its table, and a packed page
// that unpacks short is kept short, to be read past its end.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

struct ScreenChunks {
    // The header, every SPCR chunk (the paging port), the last RAMP chunk of pages 5 and
    // 7 and whatever follows the last whole chunk, in their order.
    std::vector<std::uint8_t> file;
    // Of those RAMP chunks, the packed ones: the page and its zlib stream, in the input.
    struct PackedPage {
        int page;
        std::span<const std::uint8_t> stream;
    };
    std::vector<PackedPage> packed;
};

ScreenChunks screenChunksOfSzx(std::span<const std::uint8_t> szx);

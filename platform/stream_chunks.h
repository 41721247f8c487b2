// SPDX-License-Identifier: GPL-2.0-or-later
// The loops of the standard streams, shared by every files implementation: each gives
// only its system's call for one chunk, which returns the bytes moved, 0 at the end of
// the input, or -1 with errno set.
#pragma once

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <vector>

inline constexpr std::size_t StreamChunkBytes = 65536;

template <typename ReadChunk>
bool readChunks(std::size_t maxBytes, std::vector<std::uint8_t>& bytes, std::string& reason,
                ReadChunk readChunk)
{
    std::uint8_t chunk[StreamChunkBytes];
    while (bytes.size() < maxBytes) {
        const long long got = readChunk(chunk, sizeof chunk);
        if (got < 0) {
            reason = std::strerror(errno);
            return false;
        }
        if (got == 0) {
            return true;
        }
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    return true;
}

template <typename WriteChunk>
bool writeChunks(std::span<const std::uint8_t> bytes, std::string& reason, WriteChunk writeChunk)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const long long wrote =
            writeChunk(bytes.data() + done, std::min(bytes.size() - done, StreamChunkBytes));
        if (wrote <= 0) {
            reason = wrote < 0 ? std::strerror(errno) : "nothing written";
            return false;
        }
        done += static_cast<std::size_t>(wrote);
    }
    return true;
}

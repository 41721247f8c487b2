// SPDX-License-Identifier: GPL-2.0-or-later
#include "codecs/packed_input.h"

#include "codecs/input_decoding.h"

#include <algorithm>
#include <climits>

#include <bzlib.h>

namespace {

// Passes bytes through as they are unless they start with bzip2's three-byte mark, in which case
// the stream is unpacked into the caller's storage in growing steps, up to MaxInputBytes.
bool startsAsBzip2(std::span<const std::uint8_t> bytes)
{
    return bytes.size() >= 3 && bytes[0] == 'B' && bytes[1] == 'Z' && bytes[2] == 'h';
}

bool unpackBzip2(std::span<const std::uint8_t> packed, std::vector<std::uint8_t>& unpacked)
{
    // Zeroed allocator fields make the library use its own malloc and free.
    bz_stream stream{};
    if (BZ2_bzDecompressInit(&stream, 0, 0) != BZ_OK)
        return false;
    // The library takes non-const pointers but only reads its input.
    stream.next_in = const_cast<char*>(reinterpret_cast<const char*>(packed.data()));
    stream.avail_in = static_cast<unsigned>(std::min<std::size_t>(packed.size(), UINT_MAX));
    unpacked.clear();
    int status = BZ_OK;
    while (status == BZ_OK) {
        const std::size_t done = unpacked.size();
        if (done >= MaxInputBytes)
            break;
        // Each step doubles the output, from 64 KiB at first: 65536, 131072, 262144 bytes and so
        // on, with the last step cut to the limit.
        const std::size_t room = std::min<std::size_t>(
            std::max<std::size_t>(done, std::size_t{1} << 16), MaxInputBytes - done);
        unpacked.resize(done + room);
        stream.next_out = reinterpret_cast<char*>(unpacked.data() + done);
        stream.avail_out = static_cast<unsigned>(room);
        const unsigned inputBefore = stream.avail_in;
        status = BZ2_bzDecompress(&stream);
        // Drops the part of the step that was not filled, so the size is again the count of bytes
        // made.
        unpacked.resize(done + room - stream.avail_out);
        // No input left and nothing more made: the stream was cut short.
        if (status == BZ_OK && stream.avail_in == 0 && inputBefore == 0 && unpacked.size() == done)
            break;
    }
    BZ2_bzDecompressEnd(&stream);
    // Only a stream that reached its end counts; stopping at the limit or on cut input leaves
    // BZ_OK and gives false.
    return status == BZ_STREAM_END;
}

}  // namespace

bool unpackedForLibrary(std::span<const std::uint8_t> bytes, std::vector<std::uint8_t>& storage,
                        std::span<const std::uint8_t>& unpacked, std::string& reason)
{
    unpacked = bytes;
    if (startsAsBzip2(bytes)) {
        if (!unpackBzip2(bytes, storage)) {
            reason = "its bzip2 packing is damaged or cut short";
            return false;
        }
        // The span now points into `storage`, which the caller must keep alive and unchanged while
        // reading it.
        unpacked = storage;
    }
    return true;
}

// SPDX-License-Identifier: GPL-2.0-or-later
// The byte runs the passes of the main loop compare many times (the screen against the
// saved one, the ticker's rows, the presenter's rows): whether two are equal, and where
// two differ.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>

// Eight bytes at a time. The web page's C library compares a byte at a time unless both
// runs are aligned to four bytes, and four at a time then: a pass took 6 µs there to
// compare the screen with the saved one, 0.4 µs this way.
inline bool equalByWords(const void* a, const void* b, std::size_t count)
{
    const auto* left = static_cast<const unsigned char*>(a);
    const auto* right = static_cast<const unsigned char*>(b);
    for (; count >= sizeof(std::uint64_t); count -= sizeof(std::uint64_t)) {
        std::uint64_t x = 0;
        std::uint64_t y = 0;
        std::memcpy(&x, left, sizeof x);
        std::memcpy(&y, right, sizeof y);
        if (x != y) {
            return false;
        }
        left += sizeof x;
        right += sizeof y;
    }
    for (; count > 0; --count) {
        if (*left++ != *right++) {
            return false;
        }
    }
    return true;
}

inline bool bytesEqual(const void* a, const void* b, std::size_t count)
{
#ifdef __EMSCRIPTEN__
    return equalByWords(a, b, count);
#else
    // Wide vector loads, chosen for the processor.
    return std::memcmp(a, b, count) == 0;
#endif
}

// The first and last index where two runs differ.
struct ByteSpan {
    std::size_t first = 0;
    std::size_t last = 0;

    bool operator==(const ByteSpan&) const = default;
};

using DifferingBytes = std::optional<ByteSpan> (*)(const std::uint8_t* a, const std::uint8_t* b,
                                                   std::size_t count);

// Words: eight bytes at a time from each end, what the web page runs. Library: the C
// library's comparison first, as most runs asked about are equal, then words. Avx2: 32
// bytes at a time.
enum class DifferingBytesPath { Words, Library, Avx2 };

// Null when the processor lacks the path.
DifferingBytes differingBytesFor(DifferingBytesPath path);
DifferingBytes fastestDifferingBytes();

// The span where the runs differ, none when they are equal; the fastest way the
// processor has, chosen once.
inline std::optional<ByteSpan> differingBytes(const std::uint8_t* a, const std::uint8_t* b,
                                              std::size_t count)
{
    static const DifferingBytes chosen = fastestDifferingBytes();
    return chosen(a, b, count);
}

// SPDX-License-Identifier: GPL-2.0-or-later
// Whether two runs of bytes are equal, as the passes of the main loop ask many times (the
// screen against the saved one, the ticker's rows, the presenter's rows).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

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

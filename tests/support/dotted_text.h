// SPDX-License-Identifier: GPL-2.0-or-later
// Checks that a dotted text stands on the framebuffer exactly as the font table's bytes
// say: a lit pixel per font dot, scale pixels apart, everything else in its cells black.
#pragma once

#include "display/font5x7.h"
#include "platform/framebuffer.h"

#include <gtest/gtest.h>

#include <cstring>

inline testing::AssertionResult dottedTextAt(int x, int y, const char* text, int scale, int colour)
{
    const auto& pixels = framebuffer().pixels;
    const int length = static_cast<int>(std::strlen(text));
    for (int i = 0; i < length; ++i) {
        const int code = static_cast<unsigned char>(text[i]);
        const int cellX = x + i * FontCellWidth * scale;
        for (int dy = 0; dy < FontGlyphRows * scale; ++dy) {
            for (int dx = 0; dx < FontCellWidth * scale; ++dx) {
                const int column = dx / scale;
                const int row = dy / scale;
                const bool dot = dx % scale == 0 && dy % scale == 0 && column < FontGlyphColumns &&
                    (Font5x7[(code - FontFirstCode) * FontGlyphRows + row] & (0x80 >> column)) != 0;
                const int expected = dot ? colour : 0;
                const int actual = pixels[y + dy][cellX + dx];
                if (actual != expected) {
                    return testing::AssertionFailure()
                        << "character " << i << " of \"" << text << "\": pixel (" << cellX + dx
                        << ", " << y + dy << ") is " << actual << ", expected " << expected;
                }
            }
        }
    }
    return testing::AssertionSuccess();
}

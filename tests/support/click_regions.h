// SPDX-License-Identifier: GPL-2.0-or-later
// Checks of click regions against what is drawn, as the pointer sees the display: on the
// 8-pixel grid, a pointer over a pixel reports the corner of the grid step it lies in.
#pragma once

#include "display/display_layout.h"

#include <gtest/gtest.h>

// A drawn area, both corners included.
struct PixelBox {
    int left;
    int top;
    int right;
    int bottom;
};

inline constexpr int PointerStep = 8;

// The pointer position reported over a pixel (pixels are never negative on the display).
constexpr int gridPosition(int pixel)
{
    return pixel / PointerStep * PointerStep;
}

// A click anywhere on the box reaches the region.
inline testing::AssertionResult regionCovers(const Region& region, const PixelBox& box)
{
    for (int y = box.top; y <= box.bottom; ++y) {
        for (int x = box.left; x <= box.right; ++x) {
            if (!region.holds(gridPosition(x), gridPosition(y))) {
                return testing::AssertionFailure()
                    << "a click on (" << x << ", " << y << ") misses the region";
            }
        }
    }
    return testing::AssertionSuccess();
}

// Every pointer position the region holds lies over a grid step that touches the box.
inline testing::AssertionResult regionStaysOn(const Region& region, const PixelBox& box)
{
    for (int y = 0; y < ScreenHeight; y += PointerStep) {
        for (int x = 0; x < ScreenWidth; x += PointerStep) {
            const bool touches = x + PointerStep > box.left && x <= box.right &&
                y + PointerStep > box.top && y <= box.bottom;
            if (region.holds(x, y) && !touches) {
                return testing::AssertionFailure()
                    << "the region holds (" << x << ", " << y << "), off the drawn area";
            }
        }
    }
    return testing::AssertionSuccess();
}

// No pointer position on the display is held by both, so one click runs one command.
inline testing::AssertionResult regionsApart(const Region& a, const Region& b)
{
    for (int y = 0; y < ScreenHeight; y += PointerStep) {
        for (int x = 0; x < ScreenWidth; x += PointerStep) {
            if (a.holds(x, y) && b.holds(x, y)) {
                return testing::AssertionFailure() << "both hold (" << x << ", " << y << ")";
            }
        }
    }
    return testing::AssertionSuccess();
}

// SPDX-License-Identifier: GPL-2.0-or-later
// The program's icon: the logo's capital T as one 5x7 cell of dots on a black tile, its
// blank bottom row lit in the colours of the logo's five letters.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

inline constexpr int IconColumns = 5;
inline constexpr int IconRows = 7;

// The colour of the dot in one column and row as 0xRRGGBB, or none for a dark dot.
std::optional<std::uint32_t> iconDot(int column, int row);

// The layout at one pixel size (a multiple of 8): dots one pitch apart, centred on the
// tile; the tile's corners are rounded by one pitch.
struct IconGeometry {
    int size;
    int pitch;
    int left;  // of the dot grid
    int top;
    // Small icons show square dots that fill their pitch, the larger ones round dots.
    bool roundDots;
    double dotRadius;
};

IconGeometry iconGeometry(int size);

// The tile's coverage and the dot's colour and coverage at a point, in pixels.
struct IconSample {
    bool onTile;
    std::optional<std::uint32_t> dotColour;
};

IconSample sampleIcon(const IconGeometry& geometry, double x, double y);

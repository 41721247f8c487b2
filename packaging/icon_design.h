// SPDX-License-Identifier: GPL-2.0-or-later
// The program's icon: the logo's capital T as one 5x7 cell of dots on a black tile, its
// blank bottom row lit in the colours of the logo's five letters. The files' icon: a page
// with its corner turned down, the same dots on a black screen upon it.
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

// The files' icon at one pixel size (a multiple of 16), in sixteenths of the size: the page
// from 3 to 14 across and the whole height, its top right corner folded 4 deep, the screen
// from 5 to 12 across and 5 to 14 down, the dots a sixteenth apart from 6, 6.
struct DocumentGeometry {
    int size;
    double unit;
    bool roundDots;
    double dotRadius;
    double outline;  // the page's dark edge, so that it shows on a white background
};

DocumentGeometry documentGeometry(int size);

// The colour at a point as 0xRRGGBB, or none outside the page.
std::optional<std::uint32_t> sampleDocument(const DocumentGeometry& geometry, double x, double y);

// The document's parts in sixteenths, for drawings that are not sampled.
inline constexpr double PageLeft = 3, PageRight = 14, FoldDepth = 4;
inline constexpr double ScreenLeft = 5, ScreenRight = 12, ScreenTop = 5, ScreenBottom = 14;
inline constexpr double DocumentDotsLeft = 6, DocumentDotsTop = 6;

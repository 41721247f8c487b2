// SPDX-License-Identifier: GPL-2.0-or-later
// The icon's dots, drawn from the font's T and the logo's colours, and its layout.
#include "packaging/icon_design.h"

#include "display/colour_mapping.h"
#include "display/font5x7.h"
#include "platform/framebuffer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Answers what colour an icon has at a given point, for the program's tile and for the document
// page. A geometry function first turns a pixel size into a layout; the matching sample function
// then tests a point against that layout, from the outer shape inwards. Both end in iconDot, so
// the two icons share one dot pattern. No state is kept between calls.
constexpr unsigned char IconGlyph = 'T';
constexpr int LetterColour = PcLightRed;
// The logo's letters T, A, P, I and X in their colours, one dot each.
constexpr std::array<int, IconColumns> ColourRow = {PcLightRed, PcYellow, PcLightGreen, PcLightBlue,
                                                    PcWhite};
constexpr int ColourRowIndex = IconRows - 1;
constexpr unsigned char LeftColumnMask = 0x80;

constexpr int PitchesPerSize = 8;
constexpr int UnitsPerSize = 16;
constexpr int PageColour = PcWhite;
constexpr int FoldColour = PcLightGrey;
constexpr int EdgeColour = PcIntensity;  // dark grey
constexpr double OutlinePerUnit = 0.5;
constexpr int SmallestRoundPitch = 4;
constexpr double DotRadiusPerPitch = 0.4;

}  // namespace

// The column must be 0 to 4 and the row 0 to 6, as neither table lookup checks them. The bottom
// row is answered before the font is read, so the glyph's own last row has no effect.
std::optional<std::uint32_t> iconDot(int column, int row)
{
    if (row == ColourRowIndex) {
        return PaletteRgb[ColourRow[column]];
    }
    const unsigned char line = Font5x7[(IconGlyph - FontFirstCode) * FontGlyphRows + row];
    if ((line & (LeftColumnMask >> column)) == 0) {
        return std::nullopt;
    }
    return PaletteRgb[LetterColour];
}

IconGeometry iconGeometry(int size)
{
    // Size 48 gives pitch 6, left (48 - 30) / 2 = 9, top (48 - 42) / 2 = 3 and round dots of
    // radius 2.4. Size 16 gives pitch 2, below the limit of 4, so its dots are square.
    IconGeometry geometry{};
    geometry.size = size;
    geometry.pitch = size / PitchesPerSize;
    geometry.left = (size - IconColumns * geometry.pitch) / 2;
    geometry.top = (size - IconRows * geometry.pitch) / 2;
    geometry.roundDots = geometry.pitch >= SmallestRoundPitch;
    geometry.dotRadius = DotRadiusPerPitch * geometry.pitch;
    return geometry;
}

IconSample sampleIcon(const IconGeometry& geometry, double x, double y)
{
    IconSample sample{};
    // Inside the tile unless within a corner's square and outside its quarter circle.
    const double radius = geometry.pitch;
    // Clamping finds the nearest point of the tile shrunk by one radius on each side. At size 16
    // the radius is 2, so (0.125, 0.125) is measured from (2, 2): about 2.65 away, outside the
    // rounded corner.
    const double nearestX = std::clamp(x, radius, geometry.size - radius);
    const double nearestY = std::clamp(y, radius, geometry.size - radius);
    sample.onTile = std::hypot(x - nearestX, y - nearestY) <= radius && x >= 0 && y >= 0 &&
        x <= geometry.size && y <= geometry.size;

    const double gridX = (x - geometry.left) / geometry.pitch;
    const double gridY = (y - geometry.top) / geometry.pitch;
    // The negative tests must precede the casts, which truncate towards zero and would turn -0.5
    // into column 0.
    if (gridX < 0 || gridY < 0 || gridX >= IconColumns || gridY >= IconRows) {
        return sample;
    }
    const int column = static_cast<int>(gridX);
    const int row = static_cast<int>(gridY);
    if (geometry.roundDots) {
        const double centreX = geometry.left + (column + 0.5) * geometry.pitch;
        const double centreY = geometry.top + (row + 0.5) * geometry.pitch;
        if (std::hypot(x - centreX, y - centreY) > geometry.dotRadius) {
            return sample;
        }
    }
    sample.dotColour = iconDot(column, row);
    return sample;
}

DocumentGeometry documentGeometry(int size)
{
    DocumentGeometry geometry{};
    geometry.size = size;
    // The unit is a double, and dots turn round from 4 pixels: size 48 has unit 3 and square dots,
    // size 64 unit 4 and round ones.
    geometry.unit = static_cast<double>(size) / UnitsPerSize;
    geometry.roundDots = geometry.unit >= SmallestRoundPitch;
    geometry.dotRadius = DotRadiusPerPitch * geometry.unit;
    geometry.outline = OutlinePerUnit * geometry.unit;
    return geometry;
}

std::optional<std::uint32_t> sampleDocument(const DocumentGeometry& geometry, double x, double y)
{
    const double u = geometry.unit;
    const double foldLeft = PageRight * u - FoldDepth * u;
    // Right of the fold's diagonal is off the page; left of it, in the corner, the flap.
    const double pastFold = (x - foldLeft) - y;
    if (x < PageLeft * u || x > PageRight * u || y < 0 || y > geometry.size || pastFold > 0) {
        return std::nullopt;
    }
    const double edge = geometry.outline;
    const bool inCorner = x >= foldLeft && y <= FoldDepth * u;
    // The edge lies wholly inside the page. pastFold grows by the square root of 2 for each pixel
    // of distance from the diagonal, hence that factor for an equally wide band. The last test
    // edges the flap's left and lower sides. This must come before the flap and page fills, which
    // would otherwise cover the edge.
    if (x < PageLeft * u + edge || x > PageRight * u - edge || y < edge ||
        y > geometry.size - edge || pastFold > -edge * std::numbers::sqrt2 ||
        (inCorner && (x < foldLeft + edge || y > FoldDepth * u - edge))) {
        return PaletteRgb[EdgeColour];
    }
    if (inCorner) {
        return PaletteRgb[FoldColour];
    }
    if (x < ScreenLeft * u || x >= ScreenRight * u || y < ScreenTop * u || y >= ScreenBottom * u) {
        return PaletteRgb[PageColour];
    }
    // Grid coordinates count in units, one per dot, so the distance below is multiplied by u
    // before it is compared with a radius in pixels.
    const double gridX = x / u - DocumentDotsLeft;
    const double gridY = y / u - DocumentDotsTop;
    if (gridX < 0 || gridY < 0 || gridX >= IconColumns || gridY >= IconRows) {
        return PaletteRgb[PcBlack];
    }
    const int column = static_cast<int>(gridX);
    const int row = static_cast<int>(gridY);
    if (geometry.roundDots &&
        std::hypot(gridX - (column + 0.5), gridY - (row + 0.5)) * u > geometry.dotRadius) {
        return PaletteRgb[PcBlack];
    }
    // A dark dot is black here, not empty, because the point is already known to be on the screen.
    return iconDot(column, row).value_or(PaletteRgb[PcBlack]);
}

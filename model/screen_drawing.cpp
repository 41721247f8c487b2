// SPDX-License-Identifier: GPL-2.0-or-later
// Lines, boxes, ellipses, fills and glyphs on the bitmap, pixel by pixel in Spectrum
// coordinates, each noting the cells it changed.
#include "model/screen_drawing.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

bool onScreen(PixelPoint point)
{
    return point.x >= 0 && point.x < ScreenPixelWidth && point.y >= 0 &&
        point.y < ScreenPixelHeight;
}

std::size_t byteIndex(PixelPoint point)
{
    return static_cast<std::size_t>(bitmapIndexAt(point.x, point.y));
}

std::uint8_t maskOf(int x)
{
    return pixelMask(x % CellWidth);
}

// The brush on a cell whose pixels changed, and the cell noted.
void cellChanged(ScreenImage& image, int column, int row, const Brush& brush, ChangedCells& changed)
{
    std::uint8_t& attribute =
        image.attributes[static_cast<std::size_t>(cellAttributeIndex(column, row))];
    attribute = brush.appliedTo(attribute);
    changed.mark(column, row);
}

// Pixels x .. x + count - 1 of one row, a byte at a time; those off the screen are left.
void plotRun(ScreenImage& image, int x, int y, int count, const PixelPen& pen,
             ChangedCells& changed)
{
    if (y < 0 || y >= ScreenPixelHeight) {
        return;
    }
    int first = std::max(x, 0);
    const int last = std::min(x + count - 1, ScreenPixelWidth - 1);
    while (first <= last) {
        const int byteEnd = std::min(last, first | (CellWidth - 1));
        const int bits = byteEnd - first + 1;
        const auto mask = static_cast<std::uint8_t>((0xFF >> (CellWidth - bits))
                                                    << (CellWidth - 1 - byteEnd % CellWidth));
        std::uint8_t& byte = image.bitmap[byteIndex({first, y})];
        const auto drawn = static_cast<std::uint8_t>(pen.set ? byte | mask : byte & ~mask);
        if (drawn != byte) {
            byte = drawn;
            cellChanged(image, first / CellWidth, y / CellLines, pen.brush, changed);
        }
        first = byteEnd + 1;
    }
}

struct Rectangle {
    int left;
    int top;
    int width;
    int height;
};

Rectangle spanned(PixelPoint corner, PixelPoint opposite)
{
    return {std::min(corner.x, opposite.x), std::min(corner.y, opposite.y),
            std::abs(corner.x - opposite.x) + 1, std::abs(corner.y - opposite.y) + 1};
}

// Whether the pixel at offsets (i, j) in a width x height rectangle has its centre within
// the inscribed ellipse; offsets from the centre are counted in half pixels.
bool insideEllipse(std::int64_t i, std::int64_t j, std::int64_t width, std::int64_t height)
{
    const std::int64_t dx = 2 * i + 1 - width;
    const std::int64_t dy = 2 * j + 1 - height;
    return dx * dx * height * height + dy * dy * width * width <= width * width * height * height;
}

// The first offset of the centred run of a line of `length` pixels across the ellipse at
// `across`: the first pixel inside, or the middle one or two when none is, so that the
// ellipse reaches every side of its rectangle however thin it is.
template <typename Inside> int runStart(int length, Inside inside)
{
    const int middle = (length - 1) / 2;
    for (int i = 0; i < middle; ++i) {
        if (inside(i)) {
            return i;
        }
    }
    return middle;
}

}  // namespace

void plotPixel(ScreenImage& image, PixelPoint point, const PixelPen& pen, ChangedCells& changed)
{
    if (!onScreen(point)) {
        return;
    }
    std::uint8_t& byte = image.bitmap[byteIndex(point)];
    const std::uint8_t mask = maskOf(point.x);
    const auto drawn = static_cast<std::uint8_t>(pen.set ? byte | mask : byte & ~mask);
    if (drawn == byte) {
        return;
    }
    byte = drawn;
    cellChanged(image, point.x / CellWidth, point.y / CellLines, pen.brush, changed);
}

void drawLine(ScreenImage& image, PixelPoint from, PixelPoint to, const PixelPen& pen,
              ChangedCells& changed)
{
    forEachLinePoint(from, to, [&](PixelPoint point) { plotPixel(image, point, pen, changed); });
}

void drawBox(ScreenImage& image, PixelPoint corner, PixelPoint opposite, bool filled,
             const PixelPen& pen, ChangedCells& changed)
{
    const Rectangle box = spanned(corner, opposite);
    for (int j = 0; j < box.height; ++j) {
        const bool edgeRow = j == 0 || j == box.height - 1;
        if (filled || edgeRow) {
            plotRun(image, box.left, box.top + j, box.width, pen, changed);
        } else {
            plotPixel(image, {box.left, box.top + j}, pen, changed);
            plotPixel(image, {box.left + box.width - 1, box.top + j}, pen, changed);
        }
    }
}

void drawEllipse(ScreenImage& image, PixelPoint corner, PixelPoint opposite, bool filled,
                 const PixelPen& pen, ChangedCells& changed)
{
    const Rectangle box = spanned(corner, opposite);
    const int width = box.width;
    const int height = box.height;
    // Each row's run and each column's run, both centred; a row holds a pixel when either
    // run does, which is again one centred run, so the shape stays symmetric.
    std::vector<int> columnStart(static_cast<std::size_t>(width));
    for (int i = 0; i < width; ++i) {
        columnStart[static_cast<std::size_t>(i)] =
            runStart(height, [&](int j) { return insideEllipse(i, j, width, height); });
    }
    std::vector<int> rowStart(static_cast<std::size_t>(height));
    for (int j = 0; j < height; ++j) {
        int start = runStart(width, [&](int i) { return insideEllipse(i, j, width, height); });
        for (int i = 0; i < start; ++i) {
            const int top = columnStart[static_cast<std::size_t>(i)];
            if (j >= top && j <= height - 1 - top) {
                start = i;
                break;
            }
        }
        rowStart[static_cast<std::size_t>(j)] = start;
    }
    // A row's pixels without a neighbour outside above, below or beside are inside.
    const auto startOf = [&](int j) {
        return j < 0 || j >= height ? width : rowStart[static_cast<std::size_t>(j)];
    };
    for (int j = 0; j < height; ++j) {
        const int start = startOf(j);
        const int end = width - 1 - start;
        const int y = box.top + j;
        if (filled) {
            plotRun(image, box.left + start, y, end - start + 1, pen, changed);
            continue;
        }
        const int innerStart = std::max({start + 1, startOf(j - 1), startOf(j + 1)});
        const int innerEnd = width - 1 - innerStart;
        if (innerStart > innerEnd) {
            plotRun(image, box.left + start, y, end - start + 1, pen, changed);
        } else {
            plotRun(image, box.left + start, y, innerStart - start, pen, changed);
            plotRun(image, box.left + innerEnd + 1, y, end - innerEnd, pen, changed);
        }
    }
}

void floodFill(ScreenImage& image, PixelPoint seed, const PixelPen& pen, ChangedCells& changed)
{
    if (!onScreen(seed) || pixelSet(image, seed) == pen.set) {
        return;
    }
    const bool target = !pen.set;
    const auto matches = [&](PixelPoint point) {
        return onScreen(point) && pixelSet(image, point) == target;
    };
    // Runs of a row filled at once; the rows above and below are searched for more.
    std::vector<PixelPoint> pending{seed};
    while (!pending.empty()) {
        const PixelPoint point = pending.back();
        pending.pop_back();
        if (!matches(point)) {
            continue;
        }
        int left = point.x;
        while (matches({left - 1, point.y})) {
            --left;
        }
        int right = point.x;
        while (matches({right + 1, point.y})) {
            ++right;
        }
        plotRun(image, left, point.y, right - left + 1, pen, changed);
        for (const int y : {point.y - 1, point.y + 1}) {
            bool inRun = false;
            for (int x = left; x <= right; ++x) {
                const bool match = matches({x, y});
                if (match && !inRun) {
                    pending.push_back({x, y});
                }
                inRun = match;
            }
        }
    }
}

void writeGlyph(ScreenImage& image, int column, int row, const GlyphRowBytes& glyph,
                const Brush& brush, ChangedCells& changed)
{
    bool pixelsChanged = false;
    for (int line = 0; line < CellLines; ++line) {
        const auto pattern = line == 0
            ? std::uint8_t{0}
            : static_cast<std::uint8_t>(glyph[static_cast<std::size_t>(line - 1)] >> 1);
        std::uint8_t& byte =
            image.bitmap[static_cast<std::size_t>(cellLineIndex(column, row, line))];
        pixelsChanged = pixelsChanged || byte != pattern;
        byte = pattern;
    }
    if (pixelsChanged) {
        cellChanged(image, column, row, brush, changed);
    }
}

void paintCell(ScreenImage& image, int column, int row, const Brush& brush, ChangedCells& changed)
{
    std::uint8_t& attribute =
        image.attributes[static_cast<std::size_t>(cellAttributeIndex(column, row))];
    const std::uint8_t painted = brush.appliedTo(attribute);
    if (painted != attribute) {
        attribute = painted;
        changed.mark(column, row);
    }
}

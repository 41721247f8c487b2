// SPDX-License-Identifier: GPL-2.0-or-later
// The Spectrum screen as a value (bitmap in linear row order plus attributes), what one
// cell holds, and the cell operations that edit them.
#pragma once

#include <array>
#include <cstdint>

inline constexpr int ScreenColumns = 32;  // cells across
inline constexpr int ScreenRows = 24;     // cells down
inline constexpr int ScreenPixelWidth = 256;
inline constexpr int ScreenPixelHeight = 192;
inline constexpr int BitmapRowBytes = 32;
inline constexpr int BitmapBytes = 6144;
inline constexpr int AttributeBytes = 768;
inline constexpr int ScreenFileBytes = BitmapBytes + AttributeBytes;  // 6912
inline constexpr int CellWidth = 8;  // pixels across a cell: the eight bits of a bitmap byte
inline constexpr int CellLines = 8;  // pixel rows down a cell
inline constexpr int CellRowBytes = CellLines * BitmapRowBytes;  // 256

inline constexpr std::uint8_t AttributeInk = 0x07;
inline constexpr std::uint8_t AttributePaper = 0x38;
inline constexpr std::uint8_t AttributeBright = 0x40;
inline constexpr std::uint8_t AttributeFlash = 0x80;
inline constexpr std::uint8_t BlankAttribute = 0x38;  // white paper, black ink
inline constexpr int AttributePaperShift = 3;
inline constexpr int AttributeBrightShift = 6;
inline constexpr int AttributeFlashShift = 7;

// The bit of pixel x (0 the leftmost) among the eight one byte holds, the leftmost in
// bit 7: the bitmap's bytes and the font's rows alike.
constexpr std::uint8_t pixelMask(int x)
{
    return static_cast<std::uint8_t>(0x80u >> x);
}

// The fields of an attribute byte: Spectrum colour numbers 0..7, bright and flash 0 or 1.
struct AttributeColours {
    int ink = 0;
    int paper = 0;
    int bright = 0;
    int flash = 0;

    // The colour number a pixel is drawn in, set or clear.
    constexpr int of(bool pixelSet) const { return pixelSet ? ink : paper; }
    bool operator==(const AttributeColours&) const = default;
};

constexpr AttributeColours decodeAttribute(std::uint8_t attribute)
{
    return {attribute & AttributeInk, (attribute & AttributePaper) >> AttributePaperShift,
            (attribute & AttributeBright) >> AttributeBrightShift,
            (attribute & AttributeFlash) >> AttributeFlashShift};
}

struct CellPosition {
    int column = 0;
    int row = 0;

    bool operator==(const CellPosition&) const = default;
};

// A pixel in Spectrum coordinates: x 0..255 from the left, y 0..191 from the top.
struct PixelPoint {
    int x = 0;
    int y = 0;

    bool operator==(const PixelPoint&) const = default;
};

struct ScreenImage {
    // Pixel rows 0..191 top to bottom, 32 bytes each; bit 7 is the leftmost pixel.
    std::array<std::uint8_t, BitmapBytes> bitmap{};
    // One byte per cell, row-major.
    std::array<std::uint8_t, AttributeBytes> attributes{};

    // Every pass of the main loop asks this, and twice with unsaved work: by words in the
    // web page, whose C library compares a byte at a time.
    bool operator==(const ScreenImage& other) const;
};

// A cell's eight pattern lines and its attribute: what the clipboard holds, and a cell as
// an edit found or left it.
struct CellState {
    std::array<std::uint8_t, CellLines> pattern{};
    std::uint8_t attribute = 0;

    bool operator==(const CellState&) const = default;
};
using CellClipboard = CellState;

// Index in the bitmap of pattern line `line` of cell (column, row).
constexpr int cellLineIndex(int column, int row, int line)
{
    return row * CellRowBytes + line * BitmapRowBytes + column;
}
constexpr int cellAttributeIndex(int column, int row)
{
    return row * ScreenColumns + column;
}
// Index of the attribute that colours pixel row y of cell column `column`: one attribute
// for each 8x8 cell.
constexpr int attributeIndexAt(int column, int y)
{
    return cellAttributeIndex(column, y / CellLines);
}
// Index in the bitmap of the byte that holds pixel (x, y); pixelMask(x % CellWidth) picks
// the pixel in it.
constexpr int bitmapIndexAt(int x, int y)
{
    return y * BitmapRowBytes + x / CellWidth;
}

// The colours of pixel row y of cell column `column`, and whether a pixel is set.
AttributeColours attributeColoursAt(const ScreenImage& image, int column, int y);
bool pixelSet(const ScreenImage& image, PixelPoint point);

CellState cellState(const ScreenImage& image, int column, int row);
void setCellState(ScreenImage& image, int column, int row, const CellState& state);

// The cell operations take ranges guaranteed by their callers and check none.
void blankScreenImage(ScreenImage& image);
void setCellPixel(ScreenImage& image, int column, int row, int bit, int line, int value);
void invertCell(ScreenImage& image, int column, int row);
void setCellPaper(ScreenImage& image, int column, int row, int colour);
void setCellInk(ScreenImage& image, int column, int row, int colour);
void toggleCellBright(ScreenImage& image, int column, int row);

// SPDX-License-Identifier: GPL-2.0-or-later
// The Spectrum screen as a value (bitmap in linear row order plus attributes), the cell
// clipboard, and the cell operations that edit them.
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
inline constexpr int CellLines = 8;
inline constexpr int CellRowBytes = CellLines * BitmapRowBytes;  // 256

inline constexpr std::uint8_t AttributeInk = 0x07;
inline constexpr std::uint8_t AttributePaper = 0x38;
inline constexpr std::uint8_t AttributeBright = 0x40;
inline constexpr std::uint8_t AttributeFlash = 0x80;
inline constexpr std::uint8_t BlankAttribute = 0x38;  // white paper, black ink
inline constexpr int AttributePaperShift = 3;
inline constexpr int AttributeBrightShift = 6;

// The fields of an attribute byte: Spectrum colour numbers 0..7 and bright 0 or 1.
constexpr int attributeInk(std::uint8_t attribute)
{
    return attribute & AttributeInk;
}
constexpr int attributePaper(std::uint8_t attribute)
{
    return (attribute & AttributePaper) >> AttributePaperShift;
}
constexpr int attributeBright(std::uint8_t attribute)
{
    return (attribute & AttributeBright) >> AttributeBrightShift;
}

// A cell: column 0..31, row 0..23.
struct CellPosition {
    int column = 0;
    int row = 0;

    bool operator==(const CellPosition&) const = default;
};

struct ScreenImage {
    // Pixel rows 0..191 top to bottom, 32 bytes each; bit 7 is the leftmost pixel.
    std::array<std::uint8_t, BitmapBytes> bitmap{};
    // One byte per cell, row-major.
    std::array<std::uint8_t, AttributeBytes> attributes{};

    bool operator==(const ScreenImage&) const = default;
};

struct CellClipboard {
    std::array<std::uint8_t, CellLines> pattern{};
    std::uint8_t attribute = 0;

    bool operator==(const CellClipboard&) const = default;
};

// Index in the bitmap of pattern line `line` of cell (column, row).
constexpr int cellLineIndex(int column, int row, int line)
{
    return row * CellRowBytes + line * BitmapRowBytes + column;
}
constexpr int cellAttributeIndex(int column, int row)
{
    return row * ScreenColumns + column;
}

// The cell operations take ranges guaranteed by their callers and check none.
void blankScreenImage(ScreenImage& image);
void setCellPixel(ScreenImage& image, int column, int row, int bit, int line, int value);
void invertCell(ScreenImage& image, int column, int row);
void copyCell(const ScreenImage& image, int column, int row, CellClipboard& clipboard);
void pasteCell(ScreenImage& image, int column, int row, const CellClipboard& clipboard);
void setCellPaper(ScreenImage& image, int column, int row, int colour);
void setCellInk(ScreenImage& image, int column, int row, int colour);
void toggleCellBright(ScreenImage& image, int column, int row);

// SPDX-License-Identifier: GPL-2.0-or-later
// The bytes of a block of cells as sprite routines read them: in a layout, with masks,
// pre-shifted copies and the cells' attribute bytes.
#pragma once

#include "model/screen_image.h"

#include <cstdint>
#include <optional>
#include <vector>

struct CellRegion {
    int column = 0;
    int row = 0;
    int width = ScreenColumns;
    int height = ScreenRows;
};

enum class ByteLayout {
    Cells,    // cell by cell, row-major, each cell's 8 bytes top line first
    Rows,     // each pixel row across the block, top to bottom
    Columns,  // each byte column top to bottom, left to right
};

enum class MaskSource { None, Auto, Picture };

enum class MaskOrder {
    Before,  // each mask byte before its data byte
    After,   // each mask byte after its data byte
    Block,   // each copy's masks after all its data
};

enum class AttributePlacement {
    None,
    Cells,  // each cell's attribute after its pattern (rows: after each cell row, columns:
            // after each column)
    Block,  // all attribute bytes after the bitmap
};

struct SpriteLayout {
    CellRegion region;
    ByteLayout layout = ByteLayout::Cells;
    MaskSource mask = MaskSource::None;
    MaskOrder maskOrder = MaskOrder::Before;
    int shifts = 1;  // 1, 2, 4 or 8 copies, each shifted 8/shifts pixels further right
    // Unset: cells in the cells layout, a block otherwise and whenever there are shifts.
    std::optional<AttributePlacement> attributes;
};

bool regionOnScreen(const CellRegion& region);

AttributePlacement attributePlacementOf(const SpriteLayout& layout);

// The bytes: for each copy its data (and masks), then the attribute block if asked.
// `maskPicture` gives the opaque pixels (its set ones) for MaskSource::Picture. An auto
// mask is opaque (bit 0) on set pixels and their eight neighbours, transparent (1) elsewhere.
std::vector<std::uint8_t> spriteBytes(const ScreenImage& image, const SpriteLayout& layout,
                                      const ScreenImage* maskPicture = nullptr);

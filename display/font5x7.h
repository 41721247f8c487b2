// SPDX-License-Identifier: GPL-2.0-or-later
// The built-in 5x7 font for codes 32..239: 7 row bytes per glyph, top row first,
// bit 7 the leftmost of five columns.
#pragma once

inline constexpr int FontFirstCode = 32;
inline constexpr int FontLastCode = 239;
inline constexpr int FontGlyphRows = 7;
inline constexpr int FontGlyphColumns = 5;
inline constexpr int FontCellWidth = 6;

extern const unsigned char Font5x7[1456];

// SPDX-License-Identifier: GPL-2.0-or-later
// Pointer positions (screen pixels) inside each click region, written out as numbers so
// that the whole-program tests do not take them from the layout they check (internal
// linkage: display_layout.h has names of its own like these).
#pragma once

constexpr int HarmlessX = 520;  // left of the buttons, below the colour columns
constexpr int HarmlessY = 300;
constexpr int BrightX = 560, BrightY = 304;
constexpr int InvertX = 560, InvertY = 336;
constexpr int CopyX = 560, CopyY = 368;
constexpr int PasteX = 560, PasteY = 400;
constexpr int SaveX = 560, SaveY = 432;
constexpr int TitleX = 300, TitleY = 8;
constexpr int TickerX = 100, TickerY = 440;

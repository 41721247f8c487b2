// SPDX-License-Identifier: GPL-2.0-or-later
// Spectrum colour numbers to PC palette indexes, and the display's bright rule.
#pragma once

#include "model/colour_numbers.h"
#include "model/screen_image.h"

// PC palette indexes the display draws with by name.
inline constexpr int PcBlack = 0;
inline constexpr int PcBlue = 1;
inline constexpr int PcLightGrey = 7;
inline constexpr int PcLightBlue = 9;
inline constexpr int PcLightGreen = 10;
inline constexpr int PcLightRed = 12;
inline constexpr int PcYellow = 14;
inline constexpr int PcWhite = 15;
// Added to 1..7 for the bright form.
inline constexpr int PcIntensity = 8;

struct CellColours {
    int ink = 0;
    int paper = 0;
};

// The display's bright rule: the palette index of Spectrum colour 0..7, bright 0 or 1;
// bright brightens every colour but black.
int displayColour(int spectrumColour, int bright);
// The ink and paper of an attribute.
CellColours displayColours(const AttributeColours& attribute);

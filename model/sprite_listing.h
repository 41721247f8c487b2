// SPDX-License-Identifier: GPL-2.0-or-later
// The .spr sprite listing: every cell as an assembler db line.
#pragma once

#include "model/screen_image.h"

#include <string>

// 768 lines, row by row, each ending CR LF on every system:
// "sCC_RR\tdb #P0,...,#P7,#CB" with the pattern top line first and the colour byte.
std::string spriteListing(const ScreenImage& image);

// The listing's colour byte: bits 0-3 ink, bits 4-7 paper, as PC colour numbers with 8
// added to both when bright (black too, unlike the display).
int listingColourByte(std::uint8_t attribute);

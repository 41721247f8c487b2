// SPDX-License-Identifier: GPL-2.0-or-later
// The program's icon at the sizes its window gives the window manager, drawn at build time
// from the icon's design (the generated program_icons.cpp).
#pragma once

#include <cstdint>
#include <span>

namespace sdl {

struct ProgramIcon {
    int size;
    const std::uint32_t* pixels;  // size * size of 0xAARRGGBB, row by row
};

// Smallest first.
std::span<const ProgramIcon> programIcons();

}  // namespace sdl

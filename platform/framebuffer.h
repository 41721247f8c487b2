// SPDX-License-Identifier: GPL-2.0-or-later
// The software framebuffer behind every graphics operation, shared by both backends.
#pragma once

#include "platform/graphics_surface.h"

#include <array>
#include <cstdint>

inline constexpr int PaletteSize = 16;

struct Framebuffer {
    // One palette index 0..15 per pixel, row by row.
    std::array<std::array<std::uint8_t, ScreenWidth>, ScreenHeight> pixels{};
    int colour = 15;
    int currentX = 0;
    int currentY = 0;
    int videoMode = -1;
    // Rows drawn on since the backend last presented them.
    std::array<bool, ScreenHeight> dirtyRows{};
};

// The one framebuffer of the program.
Framebuffer& framebuffer();

// Called by a backend's setVideoMode: enters the mode with a cleared screen
// (18) or leaves graphics (-1).
void framebufferSetMode(int mode);

// The standard 16-colour palette as 0xRRGGBB.
inline constexpr std::array<std::uint32_t, PaletteSize> PaletteRgb = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

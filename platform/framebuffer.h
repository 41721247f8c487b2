// SPDX-License-Identifier: GPL-2.0-or-later
// The software framebuffer behind every graphics operation, shared by both backends.
#pragma once

#include "platform/graphics_surface.h"

#include <array>
#include <cstdint>

inline constexpr int PaletteSize = 16;
// The framebuffer's indexes: the standard palette's 16, then 16 more that show the same
// colours as the Spectrum draws them (PaletteSize + i for colour i).
inline constexpr int FramebufferColours = 2 * PaletteSize;

struct Framebuffer {
    // One index 0..31 per pixel, row by row.
    std::array<std::array<std::uint8_t, ScreenWidth>, ScreenHeight> pixels{};
    int colour = 15;
    int currentX = 0;
    int currentY = 0;
    int videoMode = -1;
    // Rows drawn on since the backend last presented them; a row that an image replaced
    // with the same pixels is not marked.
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

// Every index as 0xRRGGBB: the standard palette, then the Spectrum's own levels (0x00,
// 0xC0, and 0xFF when bright) in the same order; its bright black is black.
inline constexpr std::array<std::uint32_t, FramebufferColours> FramebufferRgb = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
    0x000000, 0x0000C0, 0x00C000, 0x00C0C0, 0xC00000, 0xC000C0, 0xC0C000, 0xC0C0C0,
    0x000000, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF,
};

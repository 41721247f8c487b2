// SPDX-License-Identifier: GPL-2.0-or-later
// The RGB colours a Spectrum screen is drawn in, and a screen drawn as an RGB picture.
#pragma once

#include "codecs/rgb_image.h"
#include "model/screen_image.h"

#include <array>
#include <span>

// 16 colours: index bright * 8 + Spectrum colour number.
using SpectrumPalette = std::array<RgbColour, 16>;

// The levels the Fuse emulator and ImageMagick draw: 0x00, 0xC0 and 0xFF for bright.
const SpectrumPalette& fusePalette();
// The editor's own display colours (the PC's 16-colour palette, bright black kept black).
const SpectrumPalette& vgaPalette();
// Every palette in common use that a picture of a screen may have been drawn in.
std::span<const SpectrumPalette> knownPalettes();

constexpr int paletteIndex(int spectrumColour, int bright)
{
    return bright * 8 + spectrumColour;
}

// The screen at `scale` times 256x192; a flashing cell is drawn as its ink and paper.
RgbImage renderScreen(const ScreenImage& image, const SpectrumPalette& palette, int scale);

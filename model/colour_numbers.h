// SPDX-License-Identifier: GPL-2.0-or-later
// Spectrum colour numbers and the PC palette indexes they correspond to.
#pragma once

// Only the low three bits count; exchanges the red and green bits (Spectrum: bit 1 red,
// bit 2 green; PC: bit 1 green, bit 2 red).
constexpr int zxToPcColour(unsigned spectrumColour)
{
    const unsigned n = spectrumColour & 7;
    return static_cast<int>((n & 1) | ((n & 2) << 1) | ((n & 4) >> 1));
}

// SPDX-License-Identifier: GPL-2.0-or-later
// Bringing any picture to the screen's 256x192 pixels, in linear light.
#pragma once

#include "codecs/rgb_image.h"

// How a picture's size relates to the screen's.
enum class FitKind {
    Whole,   // 256x192 times a whole factor (or 256x192 divided by one): sampled exactly
    Scaled,  // any other size: resampled to fit, keeping its aspect, centred on black
};

FitKind fitKind(int width, int height);

// A picture N times the screen's size is averaged over N x N blocks; one that divides the
// screen's size is repeated; any other is resampled with a Mitchell-Netravali filter
// widened when shrinking, and centred on black.
LinearImage fitToScreen(const RgbImage& picture);

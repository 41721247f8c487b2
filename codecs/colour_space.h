// SPDX-License-Identifier: GPL-2.0-or-later
// sRGB, linear light, CIELAB and DIN99o, and the perceptual distances: CIE76, which the
// dithered search minimises, the Euclidean distance in DIN99o, which the search without
// dithering minimises, and CIEDE2000, by which the results are measured and near choices
// judged.
#pragma once

#include "codecs/rgb_image.h"

struct LabColour {
    float lightness = 0;
    float a = 0;
    float b = 0;
};

float srgbToLinear(std::uint8_t level);
std::uint8_t linearToSrgb(float value);
LinearColour toLinear(RgbColour colour);
RgbColour toSrgb(LinearColour colour);
// Under the D65 white of sRGB.
LabColour toLab(LinearColour colour);

// DIN99o (DIN 6176): CIELAB with lightness and chroma compressed so that its Euclidean
// distances follow CIEDE2000's.
LabColour toDin99o(const LabColour& lab);

// CIEDE2000 (Sharma, Wu and Dalal's formulation), with kL = kC = kH = 1.
double ciede2000(const LabColour& p, const LabColour& q);

// CIE76: the Euclidean distance in CIELAB, squared.
inline float labDistanceSquared(const LabColour& p, const LabColour& q)
{
    const float dl = p.lightness - q.lightness;
    const float da = p.a - q.a;
    const float db = p.b - q.b;
    return dl * dl + da * da + db * db;
}

// SPDX-License-Identifier: GPL-2.0-or-later
// Colour conversions after the sRGB and CIE 1976 L*a*b* definitions.
#include "codecs/colour_space.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// The sRGB transfer curve, computed once for the 256 levels.
const std::array<float, 256>& linearLevels()
{
    static const std::array<float, 256> levels = [] {
        std::array<float, 256> table{};
        for (int level = 0; level < 256; ++level) {
            const double v = level / 255.0;
            table[level] =
                static_cast<float>(v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4));
        }
        return table;
    }();
    return levels;
}

// The CIELAB companding function, with its linear part near black.
float labCurve(float t)
{
    constexpr float Epsilon = 216.0f / 24389.0f;
    constexpr float Kappa = 24389.0f / 27.0f;
    return t > Epsilon ? std::cbrt(t) : (Kappa * t + 16.0f) / 116.0f;
}

}  // namespace

float srgbToLinear(std::uint8_t level)
{
    return linearLevels()[level];
}

std::uint8_t linearToSrgb(float value)
{
    const double v = std::clamp(static_cast<double>(value), 0.0, 1.0);
    const double encoded = v <= 0.0031308 ? v * 12.92 : 1.055 * std::pow(v, 1 / 2.4) - 0.055;
    return static_cast<std::uint8_t>(std::lround(encoded * 255.0));
}

LinearColour toLinear(RgbColour colour)
{
    return {srgbToLinear(colour.red), srgbToLinear(colour.green), srgbToLinear(colour.blue)};
}

RgbColour toSrgb(LinearColour colour)
{
    return {linearToSrgb(colour.red), linearToSrgb(colour.green), linearToSrgb(colour.blue)};
}

LabColour toLab(LinearColour colour)
{
    // sRGB primaries to XYZ, each divided by the D65 white point.
    const float x =
        (0.4124564f * colour.red + 0.3575761f * colour.green + 0.1804375f * colour.blue) / 0.95047f;
    const float y = 0.2126729f * colour.red + 0.7151522f * colour.green + 0.0721750f * colour.blue;
    const float z =
        (0.0193339f * colour.red + 0.1191920f * colour.green + 0.9503041f * colour.blue) / 1.08883f;
    const float fx = labCurve(x);
    const float fy = labCurve(y);
    const float fz = labCurve(z);
    return {116.0f * fy - 16.0f, 500.0f * (fx - fy), 200.0f * (fy - fz)};
}

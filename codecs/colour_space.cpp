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
    // Built by the first caller; C++ makes concurrent first calls wait until the table is
    // complete.
    static const std::array<float, 256> levels = [] {
        std::array<float, 256> table{};
        for (int level = 0; level < 256; ++level) {
            const double v = level / 255.0;
            // The curve is straight near black: level 10 is 0.0392 and is divided by 12.92, while
            // level 11 is 0.0431 and takes the power.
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
    // Both branches give 6/29 at Epsilon, where Kappa * t is 8, so the curve has no jump. At zero
    // it gives 16/116, which toLab turns into lightness 0.
    return t > Epsilon ? std::cbrt(t) : (Kappa * t + 16.0f) / 116.0f;
}

}  // namespace

float srgbToLinear(std::uint8_t level)
{
    return linearLevels()[level];
}

std::uint8_t linearToSrgb(float value)
{
    // Mixed or adjusted colours can leave 0 to 1, and without the clamp the cast to a byte would
    // wrap them round.
    const double v = std::clamp(static_cast<double>(value), 0.0, 1.0);
    const double encoded = v <= 0.0031308 ? v * 12.92 : 1.055 * std::pow(v, 1 / 2.4) - 0.055;
    // Rounding to nearest, not truncating, brings a level that went through srgbToLinear back
    // unchanged.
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
    // No division here, as the white point's Y is 1: white gives y = 1 and so lightness 100.
    const float y = 0.2126729f * colour.red + 0.7151522f * colour.green + 0.0721750f * colour.blue;
    const float z =
        (0.0193339f * colour.red + 0.1191920f * colour.green + 0.9503041f * colour.blue) / 1.08883f;
    const float fx = labCurve(x);
    const float fy = labCurve(y);
    const float fz = labCurve(z);
    return {116.0f * fy - 16.0f, 500.0f * (fx - fy), 200.0f * (fy - fz)};
}

LabColour toDin99o(const LabColour& lab)
{
    // The a-b plane turned by 26 degrees and its second axis shortened, the chroma
    // compressed logarithmically, and the hue turned back.
    constexpr float Cos26 = 0.8987940f;
    constexpr float Sin26 = 0.4383711f;
    const float e = lab.a * Cos26 + lab.b * Sin26;
    const float f = 0.83f * (lab.b * Cos26 - lab.a * Sin26);
    const float g = std::sqrt(e * e + f * f);
    const float lightness = 303.67f * std::log1p(0.0039f * lab.lightness);
    // A neutral colour has no chroma to scale, and the division by g below would give NaN.
    if (g == 0)
        return {lightness, 0, 0};
    // Compressed chroma over the old one, so that multiplying e and f by it sets the new length
    // and keeps the hue: g = 10 becomes about 12.9, g = 100 about 49.2.
    const float scale = std::log1p(0.075f * g) / 0.0435f / g;
    return {lightness, (e * Cos26 - f * Sin26) * scale, (f * Cos26 + e * Sin26) * scale};
}

double ciede2000(const LabColour& p, const LabColour& q)
{
    constexpr double Pi = 3.14159265358979323846;
    constexpr double Pow25To7 = 6103515625.0;  // 25^7
    const auto radians = [](double degrees) {
        return degrees * Pi / 180;
    };
    const auto degrees = [](double r) {
        const double d = r * 180 / Pi;
        // atan2 gives -180 to 180 degrees; the hue formulas below need 0 to 360, so -90 becomes
        // 270.
        return d < 0 ? d + 360 : d;
    };
    const double c1 = std::hypot(p.a, p.b);
    const double c2 = std::hypot(q.a, q.b);
    const double meanC7 = std::pow((c1 + c2) / 2, 7);
    // Stretches the a axis by up to half for near-neutral pairs and hardly at all for vivid ones;
    // a mean chroma of 25 gives g of about 0.146.
    const double g = 0.5 * (1 - std::sqrt(meanC7 / (meanC7 + Pow25To7)));
    const double a1 = (1 + g) * p.a;
    const double a2 = (1 + g) * q.a;
    const double c1p = std::hypot(a1, static_cast<double>(p.b));
    const double c2p = std::hypot(a2, static_cast<double>(q.b));
    const double h1 = c1p == 0 ? 0 : degrees(std::atan2(p.b, a1));
    const double h2 = c2p == 0 ? 0 : degrees(std::atan2(q.b, a2));

    const double dL = q.lightness - p.lightness;
    const double dC = c2p - c1p;
    double dh = 0;
    if (c1p * c2p != 0) {
        // The shorter way round the hue circle: from 350 to 10 the difference is -340, which
        // becomes 20.
        dh = h2 - h1;
        if (dh > 180)
            dh -= 360;
        else if (dh < -180)
            dh += 360;
    }
    // The hue difference as a length, not an angle: with dL and dC, its squares add up to the
    // squared straight-line distance.
    const double dH = 2 * std::sqrt(c1p * c2p) * std::sin(radians(dh / 2));

    const double meanL = (p.lightness + q.lightness) / 2.0;
    const double meanCp = (c1p + c2p) / 2;
    // If either colour is neutral its hue was set to 0, so the plain sum is the other's hue and
    // must not be halved.
    double meanH = h1 + h2;
    if (c1p * c2p != 0) {
        // Hues more than 180 apart are averaged across zero: 350 and 10 give 0, 350 and 4 give
        // 357, not the opposite side of the circle.
        if (std::fabs(h1 - h2) <= 180)
            meanH = (h1 + h2) / 2;
        else
            meanH = h1 + h2 < 360 ? (h1 + h2 + 360) / 2 : (h1 + h2 - 360) / 2;
    }
    const double t = 1 - 0.17 * std::cos(radians(meanH - 30)) +
        0.24 * std::cos(radians(2 * meanH)) + 0.32 * std::cos(radians(3 * meanH + 6)) -
        0.20 * std::cos(radians(4 * meanH - 63));
    // A bell around hue 275, in the blues: 30 degrees at its centre, about 11 at hue 300.
    const double dTheta = 30 * std::exp(-std::pow((meanH - 275) / 25, 2));
    const double meanCp7 = std::pow(meanCp, 7);
    const double rc = 2 * std::sqrt(meanCp7 / (meanCp7 + Pow25To7));
    // Lightness differences count in full at mean lightness 50 and less towards either end, where
    // sl reaches about 1.75.
    const double sl =
        1 + 0.015 * (meanL - 50) * (meanL - 50) / std::sqrt(20 + (meanL - 50) * (meanL - 50));
    const double sc = 1 + 0.045 * meanCp;
    const double sh = 1 + 0.015 * meanCp * t;
    const double rt = -std::sin(radians(2 * dTheta)) * rc;
    const double l = dL / sl;
    const double c = dC / sc;
    const double h = dH / sh;
    // The cross term can be negative, but rt stays above -1.74, so the sum under the root cannot
    // fall below zero. The distance is not squared, unlike labDistanceSquared's.
    return std::sqrt(l * l + c * c + h * h + rt * c * h);
}

// SPDX-License-Identifier: GPL-2.0-or-later
// Measures how close the picture-to-screen conversion comes to its source: the mean CIE76
// colour difference per pixel between the screen (drawn in the Fuse palette) and the
// picture fitted to 256x192, plainly and after a 3x3 blur of both (the eye's averaging,
// which is what dithering aims at), for each dither mode and for a simple baseline.
// Usage: convert_quality [PICTURE...]; without pictures, a gradient and pixel art made here.
#include "codecs/colour_space.h"
#include "codecs/image_file.h"
#include "codecs/image_fit.h"
#include "codecs/image_to_screen.h"
#include "codecs/input_kind.h"
#include "codecs/spectrum_palette.h"
#include "platform/files.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Source {
    std::string name;
    RgbImage picture;
};

RgbImage gradient()
{
    // Hue across, from black at the top through full colour to white at the bottom.
    RgbImage picture{256, 192, {}};
    for (int y = 0; y < 192; ++y)
        for (int x = 0; x < 256; ++x) {
            const double hue = x / 256.0 * 6;
            const double f = hue - std::floor(hue);
            std::array<double, 3> c{};
            switch (static_cast<int>(hue)) {
            case 0: c = {1, f, 0}; break;
            case 1: c = {1 - f, 1, 0}; break;
            case 2: c = {0, 1, f}; break;
            case 3: c = {0, 1 - f, 1}; break;
            case 4: c = {f, 0, 1}; break;
            default: c = {1, 0, 1 - f}; break;
            }
            const double t = y / 191.0;
            for (double& v : c)
                v = t < 0.5 ? v * t * 2 : v + (1 - v) * (t - 0.5) * 2;
            for (double v : c)
                picture.pixels.push_back(static_cast<std::uint8_t>(std::lround(v * 255)));
        }
    return picture;
}

RgbImage pixelArt()
{
    // 128x96 of flat shapes in colours off the Spectrum palette, outlined in black; fitted
    // by repeating each pixel twice.
    RgbImage picture{128, 96, {}};
    const std::array<std::array<std::uint8_t, 3>, 6> colours = {{{0x30, 0x60, 0xA0},
                                                                 {0xE0, 0x80, 0x20},
                                                                 {0x40, 0xA0, 0x40},
                                                                 {0xF0, 0xD0, 0xB0},
                                                                 {0x90, 0x30, 0x60},
                                                                 {0x60, 0x60, 0x60}}};
    for (int y = 0; y < 96; ++y)
        for (int x = 0; x < 128; ++x) {
            std::array<std::uint8_t, 3> c = y < 60 ? colours[0] : colours[2];
            const int dx = x - 40;
            const int dy = y - 40;
            const int r2 = dx * dx + dy * dy;
            if (r2 < 400)
                c = r2 > 340 ? std::array<std::uint8_t, 3>{0, 0, 0} : colours[1];
            if (x > 80 && x < 110 && y > 30 && y < 70)
                c = (x == 81 || x == 109 || y == 31 || y == 69)
                    ? std::array<std::uint8_t, 3>{0, 0, 0}
                    : (x / 4 + y / 4) % 2 == 0 ? colours[3]
                                               : colours[4];
            if (y > 75 && (x / 10) % 3 == 0)
                c = colours[5];
            picture.pixels.insert(picture.pixels.end(), c.begin(), c.end());
        }
    return picture;
}

std::vector<LabColour> labOf(const LinearImage& image, bool blurred)
{
    std::vector<LabColour> lab;
    lab.reserve(image.pixels.size());
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            if (!blurred) {
                lab.push_back(toLab(image.at(x, y)));
                continue;
            }
            LinearColour sum;
            int count = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int sx = x + dx;
                    const int sy = y + dy;
                    if (sx < 0 || sy < 0 || sx >= image.width || sy >= image.height)
                        continue;
                    const LinearColour& p = image.at(sx, sy);
                    sum.red += p.red;
                    sum.green += p.green;
                    sum.blue += p.blue;
                    ++count;
                }
            const float n = static_cast<float>(count);
            lab.push_back(toLab({sum.red / n, sum.green / n, sum.blue / n}));
        }
    return lab;
}

LinearImage linearOfScreen(const ScreenImage& image)
{
    const RgbImage drawn = renderScreen(image, fusePalette(), 1);
    LinearImage out{drawn.width, drawn.height, {}};
    for (std::size_t i = 0; i < drawn.pixels.size(); i += 3)
        out.pixels.push_back(toLinear({drawn.pixels[i], drawn.pixels[i + 1], drawn.pixels[i + 2]}));
    return out;
}

double meanDifference(const LinearImage& a, const LinearImage& b, bool blurred)
{
    const auto la = labOf(a, blurred);
    const auto lb = labOf(b, blurred);
    double total = 0;
    for (std::size_t i = 0; i < la.size(); ++i)
        total += std::sqrt(labDistanceSquared(la[i], lb[i]));
    return total / static_cast<double>(la.size());
}

// Each pixel to its nearest palette colour, then each cell's two most common colours (the
// second from the first one's half, black fitting both), each pixel to the nearer of them.
ScreenImage baseline(const LinearImage& fitted)
{
    const SpectrumPalette& palette = fusePalette();
    std::array<LabColour, 16> lab{};
    for (std::size_t i = 0; i < 16; ++i)
        lab[i] = toLab(toLinear(palette[i]));
    ScreenImage image;
    for (int row = 0; row < 24; ++row)
        for (int column = 0; column < 32; ++column) {
            std::array<LabColour, 64> pixels{};
            std::array<int, 16> counts{};
            for (int i = 0; i < 64; ++i) {
                pixels[static_cast<std::size_t>(i)] =
                    toLab(fitted.at(column * 8 + i % 8, row * 8 + i / 8));
                int best = 0;
                for (int c = 1; c < 16; ++c)
                    if (labDistanceSquared(pixels[static_cast<std::size_t>(i)],
                                           lab[static_cast<std::size_t>(c)]) <
                        labDistanceSquared(pixels[static_cast<std::size_t>(i)],
                                           lab[static_cast<std::size_t>(best)]))
                        best = c;
                ++counts[static_cast<std::size_t>(best == 8 ? 0 : best)];
            }
            const int first =
                static_cast<int>(std::max_element(counts.begin(), counts.end()) - counts.begin());
            int bright = first >= 8 ? 1 : 0;
            int second = -1;
            for (int c = 0; c < 16; ++c) {
                const bool sameHalf = c == 0 || first == 0 || (c >= 8) == (first >= 8);
                if (c != first && c != 8 && sameHalf && counts[static_cast<std::size_t>(c)] > 0 &&
                    (second < 0 ||
                     counts[static_cast<std::size_t>(c)] >
                         counts[static_cast<std::size_t>(second)]))
                    second = c;
            }
            if (second < 0)
                second = first;
            if (first == 0 && second >= 8)
                bright = 1;
            const int a = first % 8;
            const int b = second % 8;
            const auto ia = static_cast<std::size_t>(paletteIndex(a, bright));
            const auto ib = static_cast<std::size_t>(paletteIndex(b, bright));
            for (int line = 0; line < 8; ++line) {
                std::uint8_t bits = 0;
                for (int x = 0; x < 8; ++x) {
                    const LabColour& p = pixels[static_cast<std::size_t>(line * 8 + x)];
                    if (labDistanceSquared(p, lab[ib]) < labDistanceSquared(p, lab[ia]))
                        bits |= static_cast<std::uint8_t>(0x80 >> x);
                }
                image.bitmap[static_cast<std::size_t>((row * 8 + line) * 32 + column)] = bits;
            }
            image.attributes[static_cast<std::size_t>(row * 32 + column)] =
                static_cast<std::uint8_t>(b | a << 3 | bright << 6);
        }
    return image;
}

}  // namespace

int main(int argc, char* argv[])
{
    std::vector<Source> sources = {{"gradient", gradient()}, {"pixel art", pixelArt()}};
    for (int i = 1; i < argc; ++i) {
        std::vector<std::uint8_t> bytes;
        std::string reason;
        RgbImage picture;
        if (!readInputFile(argv[i], 64u << 20, bytes, reason) ||
            !decodeImageFile(bytes, detectInputKind(bytes, argv[i]), picture, reason)) {
            std::fprintf(stderr, "convert_quality: '%s': %s\n", argv[i], reason.c_str());
            return 1;
        }
        const std::string path = argv[i];
        sources.push_back({path.substr(path.find_last_of('/') + 1), picture});
    }

    std::printf("Mean CIE76 difference per pixel against the picture fitted to 256x192\n");
    std::printf("(plain / after a 3x3 blur of both)\n\n");
    std::printf("%-24s %15s %15s %15s %15s\n", "picture", "baseline", "none", "ordered",
                "diffusion");
    for (const Source& source : sources) {
        const LinearImage fitted = fitToScreen(source.picture);
        std::printf("%-24s", source.name.c_str());
        const auto report = [&](const ScreenImage& image) {
            const LinearImage shown = linearOfScreen(image);
            std::printf(" %6.2f / %6.2f", meanDifference(fitted, shown, false),
                        meanDifference(fitted, shown, true));
        };
        report(baseline(fitted));
        for (Dither dither : {Dither::None, Dither::Ordered, Dither::Diffusion}) {
            QuantiseOptions options;
            options.dither = dither;
            report(quantiseScreen(fitted, options));
        }
        std::printf("\n");
    }
    return 0;
}

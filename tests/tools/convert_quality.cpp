// SPDX-License-Identifier: GPL-2.0-or-later
// Measures how close the picture-to-screen conversion comes to its source, for each dither
// mode and a simple baseline, against the picture fitted to 256x192:
//   plain       mean CIE76 difference per pixel
//   blurred     the same after a 3x3 box blur of both (the eye's averaging of dithering)
//   perceptual  mean CIEDE2000 difference after a Gaussian blur (sigma one pixel) of both,
//               which stands for the viewing distance
//   sharp       mean CIEDE2000 difference pixel for pixel, what the eye sees up close
//   flat        cells of which a quarter or more is one palette colour that the screen
//               shows in another colour
// Usage: convert_quality [--weight W] [--check LIMITS] [--write FOLDER] [PICTURE...];
// without pictures, a gradient and pixel art made here. --check compares each figure with
// a file of lines "picture mode figure most" and ends with status 1 when one is worse;
// --write puts each fitted picture and each result there as PNG at three times the size
// (NAME-picture.png, NAME-MODE.png), to be looked at side by side.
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
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Scores screen conversions against their source pictures and turns the scores into an exit
// status. Each source is fitted once, and that fitted picture serves as input to the baseline and
// the dither modes and as the reference for their scores. A finished screen is drawn back to
// pixels in linear light, so both sides of a comparison have the same form. Limits and written
// files are found by picture and mode name, which makes those names part of the interface. Options
// and limits are all read before the first picture is measured.
struct Source {
    std::string name;
    RgbImage picture;
};

// The size is already that of the screen. Pixels are appended row by row as red, green, blue, so
// the loop order fixes the layout.
RgbImage gradient()
{
    // Hue across, from black at the top through full colour to white at the bottom.
    RgbImage picture{256, 192, {}};
    for (int y = 0; y < 192; ++y)
        for (int x = 0; x < 256; ++x) {
            const double hue = x / 256.0 * 6;
            // The whole part of hue picks one of six colour ramps and f is the position within it.
            // At x = 64 hue is 1.5, so case 1 with f = 0.5 gives {0.5, 1, 0}. The last column
            // reaches about 5.98, still inside the default ramp.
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
            // The upper half scales the colour down to black and the lower half lifts it towards
            // white. At y = 0 the factor is 0; at y = 191 t is 1 and v + (1 - v) gives 1 whatever
            // the hue. Both formulas give v itself at t = 0.5, so there is no visible seam.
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
            // Later shapes overwrite c, so the order of the tests below is the drawing order, from
            // background to front.
            std::array<std::uint8_t, 3> c = y < 60 ? colours[0] : colours[2];
            const int dx = x - 40;
            const int dy = y - 40;
            const int r2 = dx * dx + dy * dy;
            // A disc of radius 20 around (40, 40). Squared distances from 341 to 399 form its
            // outline, a ring roughly one and a half pixels wide.
            if (r2 < 400)
                c = r2 > 340 ? std::array<std::uint8_t, 3>{0, 0, 0} : colours[1];
            // The box covers x 81 to 109 and y 31 to 69, with its outermost pixels black. Inside,
            // 4x4 squares alternate: at (84, 32) the sum 21 + 8 is odd, which picks colours[4].
            if (x > 80 && x < 110 && y > 30 && y < 70)
                c = (x == 81 || x == 109 || y == 31 || y == 69)
                    ? std::array<std::uint8_t, 3>{0, 0, 0}
                    : (x / 4 + y / 4) % 2 == 0 ? colours[3]
                                               : colours[4];
            // Bars ten pixels wide, repeating every thirty: x 0 to 9, 30 to 39 and so on.
            if (y > 75 && (x / 10) % 3 == 0)
                c = colours[5];
            picture.pixels.insert(picture.pixels.end(), c.begin(), c.end());
        }
    return picture;
}

// Gives one Lab colour per pixel in row order, so that two images of equal size can be compared
// index by index. The averaging is done on linear light before the change to Lab, because mixing
// light is linear and Lab is not.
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
                    // Neighbours outside the image are left out and not counted: a corner averages
                    // 4 pixels, an edge 6 and the inside 9. Dividing by a fixed 9 would darken the
                    // border.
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
    // Scale 1 keeps one drawn pixel per screen pixel, which lets the result line up with the
    // fitted picture.
    const RgbImage drawn = renderScreen(image, fusePalette(), 1);
    LinearImage out{drawn.width, drawn.height, {}};
    for (std::size_t i = 0; i < drawn.pixels.size(); i += 3)
        out.pixels.push_back(toLinear({drawn.pixels[i], drawn.pixels[i + 1], drawn.pixels[i + 2]}));
    return out;
}

// Both images must have the same size, since a's pixel count drives the loop and indexes b as
// well. The root is taken per pixel, making this a mean of distances and not a root mean square.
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
    // The cell loops read up to pixel (255, 191), so the fitted picture has to be at least
    // 256x192.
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
                // The strict comparison leaves a tie with the lower palette index.
                for (int c = 1; c < 16; ++c)
                    if (labDistanceSquared(pixels[static_cast<std::size_t>(i)],
                                           lab[static_cast<std::size_t>(c)]) <
                        labDistanceSquared(pixels[static_cast<std::size_t>(i)],
                                           lab[static_cast<std::size_t>(best)]))
                        best = c;
                // Entry 8 is bright black. Counting it as 0 keeps black in one place, so it is not
                // split between two counters.
                ++counts[static_cast<std::size_t>(best == 8 ? 0 : best)];
            }
            const int first =
                static_cast<int>(std::max_element(counts.begin(), counts.end()) - counts.begin());
            int bright = first >= 8 ? 1 : 0;
            int second = -1;
            for (int c = 0; c < 16; ++c) {
                // A cell has a single bright bit for both its colours, so they must come from the
                // same half of the palette. With first = 10, colour 2 is refused and 11 is
                // allowed; black goes with either half.
                const bool sameHalf = c == 0 || first == 0 || (c >= 8) == (first >= 8);
                if (c != first && c != 8 && sameHalf && counts[static_cast<std::size_t>(c)] > 0 &&
                    (second < 0 ||
                     counts[static_cast<std::size_t>(c)] >
                         counts[static_cast<std::size_t>(second)]))
                    second = c;
            }
            // A cell of one colour uses it twice. No pixel is then strictly nearer to the second,
            // and the bitmap bytes stay 0.
            if (second < 0)
                second = first;
            // Black as the first colour left bright at 0, so a bright partner has to set it. With
            // first = 0 and second = 10 the result is a = 0, b = 2, bright = 1, and the attribute
            // byte is 2 + 64 = 66.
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
                    // A set bit shows b, the ink, and a clear bit shows a, the paper; ties stay
                    // paper. The leftmost pixel is the top bit.
                    if (labDistanceSquared(p, lab[ib]) < labDistanceSquared(p, lab[ia]))
                        bits |= static_cast<std::uint8_t>(0x80 >> x);
                }
                image.bitmap[static_cast<std::size_t>((row * 8 + line) * 32 + column)] = bits;
            }
            // Ink sits in bits 0 to 2, paper in bits 3 to 5 and bright in bit 6. Flash, bit 7,
            // stays off.
            image.attributes[static_cast<std::size_t>(row * 32 + column)] =
                static_cast<std::uint8_t>(b | a << 3 | bright << 6);
        }
    return image;
}

// A separable Gaussian blur in linear light, sigma one pixel, edges clamped.
LinearImage gaussianBlur(const LinearImage& image)
{
    // The weights add up to 1, so an even area keeps its brightness.
    constexpr std::array<float, 5> Weights = {0.0545f, 0.2442f, 0.4026f, 0.2442f, 0.0545f};
    // Blurs along one direction, given by (dx, dy). Running it across and then down equals the
    // full 5x5 blur with 10 reads per pixel in place of 25.
    const auto pass = [&](const LinearImage& in, int dx, int dy) {
        LinearImage out{in.width, in.height, {}};
        out.pixels.reserve(in.pixels.size());
        for (int y = 0; y < in.height; ++y)
            for (int x = 0; x < in.width; ++x) {
                LinearColour sum;
                for (int k = -2; k <= 2; ++k) {
                    // At x = 0 the offsets -2, -1 and 0 all read pixel 0, which then carries
                    // 0.7013 of the weight. The total remains 1 at the borders.
                    const LinearColour& p = in.at(std::clamp(x + k * dx, 0, in.width - 1),
                                                  std::clamp(y + k * dy, 0, in.height - 1));
                    const float w = Weights[static_cast<std::size_t>(k + 2)];
                    sum.red += p.red * w;
                    sum.green += p.green * w;
                    sum.blue += p.blue * w;
                }
                out.pixels.push_back(sum);
            }
        return out;
    };
    return pass(pass(image, 1, 0), 0, 1);
}

double meanCiede2000(const LinearImage& a, const LinearImage& b, bool blurred)
{
    // The blur has to come before toLab, as it averages light. Both images get the same treatment,
    // and they must be equal in size because one index walks both.
    const LinearImage ba = blurred ? gaussianBlur(a) : a;
    const LinearImage bb = blurred ? gaussianBlur(b) : b;
    double total = 0;
    for (std::size_t i = 0; i < ba.pixels.size(); ++i)
        total += ciede2000(toLab(ba.pixels[i]), toLab(bb.pixels[i]));
    return total / static_cast<double>(ba.pixels.size());
}

// Cells where a quarter of the picture's pixels or more lie within CIEDE2000 2 of
// one palette colour, and the screen shows fewer than half of those pixels in it.
int flatCellsChanged(const LinearImage& fitted, const LinearImage& shown)
{
    const SpectrumPalette& palette = fusePalette();
    std::array<LabColour, 16> lab{};
    for (std::size_t i = 0; i < 16; ++i)
        lab[i] = toLab(toLinear(palette[i]));
    int changed = 0;
    for (int row = 0; row < 24; ++row)
        for (int column = 0; column < 32; ++column) {
            // near counts the pixels close to each palette colour; nearest remembers which colour
            // each pixel was counted for, or -1 for none.
            std::array<int, 16> near{};
            std::array<int, 64> nearest{};
            for (int i = 0; i < 64; ++i) {
                const LabColour p = toLab(fitted.at(column * 8 + i % 8, row * 8 + i / 8));
                nearest[static_cast<std::size_t>(i)] = -1;
                // Stops at the first colour within the distance, so a pixel is counted once at
                // most. Entry 8 is skipped because black is already entry 0.
                for (std::size_t c = 0; c < 16; ++c)
                    if (c != 8 && ciede2000(p, lab[c]) < 2) {
                        ++near[c];
                        nearest[static_cast<std::size_t>(i)] = static_cast<int>(c);
                        break;
                    }
            }
            const auto flat =
                static_cast<int>(std::max_element(near.begin(), near.end()) - near.begin());
            // 16 of the cell's 64 pixels are the quarter that makes it flat.
            if (near[static_cast<std::size_t>(flat)] < 16)
                continue;
            int kept = 0;
            for (int i = 0; i < 64; ++i) {
                if (nearest[static_cast<std::size_t>(i)] != flat)
                    continue;
                const RgbColour s = toSrgb(shown.at(column * 8 + i % 8, row * 8 + i / 8));
                // This is an exact match, so it relies on toSrgb undoing the toLinear step that
                // linearOfScreen applied to the drawn colour.
                kept += s == palette[static_cast<std::size_t>(flat)] ? 1 : 0;
            }
            // With 20 flat pixels, 9 kept counts as a changed cell and 10 does not.
            changed += kept * 2 < near[static_cast<std::size_t>(flat)] ? 1 : 0;
        }
    return changed;
}

// Lower is better for each figure, which is why a limit is an upper bound. measure fills the
// struct by position, so the member order must match its list.
struct Figures {
    double plain = 0;
    double blurred = 0;
    double perceptual = 0;
    double sharp = 0;
    int flat = 0;
};

Figures measure(const LinearImage& fitted, const ScreenImage& image)
{
    const LinearImage shown = linearOfScreen(image);
    return {meanDifference(fitted, shown, false), meanDifference(fitted, shown, true),
            meanCiede2000(fitted, shown, true), meanCiede2000(fitted, shown, false),
            flatCellsChanged(fitted, shown)};
}

// "picture mode figure most" lines; '#' starts a comment.
std::map<std::string, double> readLimits(const std::string& file)
{
    std::map<std::string, double> limits;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        // Only a '#' in the first column marks a comment line.
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream words(line);
        std::string picture, mode, figure;
        double most = 0;
        // A line that does not yield three words and a number is dropped, and a repeated key takes
        // the later value. The key is joined with single spaces, exactly as main builds it for
        // lookup. Words are split at blanks, so a picture name containing a space cannot match.
        if (words >> picture >> mode >> figure >> most)
            limits[picture + " " + mode + " " + figure] = most;
    }
    return limits;
}

// The fitted picture at `scale` times its size, each pixel repeated.
RgbImage scaledPicture(const LinearImage& fitted, int scale)
{
    RgbImage out{fitted.width * scale, fitted.height * scale, {}};
    out.pixels.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height) *
                      3);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            // Integer division repeats each source pixel: at scale 3, output columns 0 to 2 all
            // read source column 0.
            const RgbColour c = toSrgb(fitted.at(x / scale, y / scale));
            // Three bytes per pixel, row by row. For an output 768 wide, pixel (2, 1) starts at
            // (768 + 2) * 3 = 2310.
            const std::size_t at =
                (static_cast<std::size_t>(y) * static_cast<std::size_t>(out.width) +
                 static_cast<std::size_t>(x)) *
                3;
            out.pixels[at] = c.red;
            out.pixels[at + 1] = c.green;
            out.pixels[at + 2] = c.blue;
        }
    return out;
}

void writePng(const std::string& file, const RgbImage& picture)
{
    std::vector<std::uint8_t> bytes;
    std::string reason;
    // Writing is tried only if encoding worked, and reason comes from the step that failed. A
    // failure is reported but leaves the exit status alone, as the pictures are just for viewing.
    if (!encodePng(picture, bytes, reason) || !writeOutputFile(file, bytes, reason))
        std::fprintf(stderr, "convert_quality: '%s': %s\n", file.c_str(), reason.c_str());
}

}  // namespace

int main(int argc, char* argv[])
{
    std::vector<Source> sources = {{"gradient", gradient()}, {"pixel-art", pixelArt()}};
    QuantiseOptions options;
    std::string limitsFile;
    std::string writeFolder;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if ((argument == "--weight" || argument == "--check" || argument == "--write") &&
            i + 1 < argc) {
            // The extra ++i steps over the option's value, so the loop does not take it for a
            // picture.
            if (argument == "--weight")
                options.pixelErrorWeight = std::strtof(argv[++i], nullptr);
            else if (argument == "--check")
                limitsFile = argv[++i];
            else
                writeFolder = argv[++i];
            continue;
        }
        std::vector<std::uint8_t> bytes;
        std::string reason;
        RgbImage picture;
        // Decoding needs the bytes that reading fills in, so the order matters. One bad picture
        // ends the run before anything is measured.
        if (!readInputFile(argument, 64u << 20, bytes, reason) ||
            !decodeImageFile(bytes, detectInputKind(bytes, argument), picture, reason)) {
            std::fprintf(stderr, "convert_quality: '%s': %s\n", argument.c_str(), reason.c_str());
            return 1;
        }
        // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, keeping the whole
        // text. The name then ends at its first dot: "shots/cat.old.png" becomes "cat".
        std::string name = argument.substr(argument.find_last_of('/') + 1);
        name = name.substr(0, name.find('.'));
        sources.push_back({name, picture});
    }
    const auto limits =
        limitsFile.empty() ? std::map<std::string, double>{} : readLimits(limitsFile);
    // An unreadable file also arrives here as an empty map. Without this stop the check would pass
    // with nothing compared.
    if (!limitsFile.empty() && limits.empty()) {
        std::fprintf(stderr, "convert_quality: '%s': no limits\n", limitsFile.c_str());
        return 1;
    }

    std::printf("%-12s %-10s %8s %8s %10s %6s %5s\n", "picture", "mode", "plain", "blurred",
                "perceptual", "sharp", "flat");
    int worse = 0;
    for (const Source& source : sources) {
        const LinearImage fitted = fitToScreen(source.picture);
        constexpr int Scale = 3;
        const std::string written = writeFolder + "/" + source.name;
        if (!writeFolder.empty())
            writePng(written + "-picture.png", scaledPicture(fitted, Scale));
        // Handles one result: writes it if asked, measures it, prints its row and compares it with
        // the limits. It adds to worse, which decides the exit status after the loop.
        const auto report = [&](const char* mode, const ScreenImage& image) {
            if (!writeFolder.empty())
                writePng(written + "-" + mode + ".png", renderScreen(image, fusePalette(), Scale));
            const Figures f = measure(fitted, image);
            std::printf("%-12s %-10s %8.2f %8.2f %10.2f %6.2f %5d\n", source.name.c_str(), mode,
                        f.plain, f.blurred, f.perceptual, f.sharp, f.flat);
            const std::pair<const char*, double> figures[] = {{"plain", f.plain},
                                                              {"blurred", f.blurred},
                                                              {"perceptual", f.perceptual},
                                                              {"sharp", f.sharp},
                                                              {"flat", f.flat}};
            for (const auto& [figure, value] : figures) {
                const auto limit = limits.find(source.name + " " + mode + " " + figure);
                // A figure without a limit is not checked. The tiny margin absorbs floating-point
                // noise only, and the value is compared unrounded: 3.144 exceeds a limit of 3.14
                // although the table shows 3.14.
                if (limit != limits.end() && value > limit->second + 1e-9) {
                    std::printf("  worse: %s %.2f is above its limit %.2f\n", figure, value,
                                limit->second);
                    ++worse;
                }
            }
        };
        report("baseline", baseline(fitted));
        // These names are the second word of a limit line and the end of a PNG's name, so renaming
        // one detaches its existing limits.
        const std::pair<const char*, Dither> modes[] = {{"none", Dither::None},
                                                        {"ordered", Dither::Ordered},
                                                        {"diffusion", Dither::Diffusion}};
        for (const auto& [mode, dither] : modes) {
            // Only the dither changes between modes; a weight given on the command line stays in
            // force for all three.
            options.dither = dither;
            report(mode, quantiseScreen(fitted, options));
        }
    }
    return worse == 0 ? 0 : 1;
}

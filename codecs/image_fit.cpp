// SPDX-License-Identifier: GPL-2.0-or-later
// Sampling and resampling pictures to 256x192.
#include "codecs/image_fit.h"

#include "codecs/colour_space.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

// Brings a picture of any size to 256x192 pixels in linear light, by one of three routes.
// fitToScreen first asks wholeFactor, then wholeDivisor, and a non-zero answer sends the picture
// to blockAverage or repeated; otherwise resampled filters it with the weights from filterTaps.
// All three routes read source pixels through linearAt, so sums and averages are taken on linear
// values, not on sRGB bytes. fitKind asks the same two questions, so its answer matches the route
// taken.
constexpr int TargetWidth = 256;
constexpr int TargetHeight = 192;

// Both axes must give the same factor: 512x384 gives 2, but 512x192 gives 2 across and 1 down, so
// 0. A picture of exactly 256x192 gives 1.
int wholeFactor(int width, int height)
{
    if (width % TargetWidth == 0 && height % TargetHeight == 0 &&
        width / TargetWidth == height / TargetHeight)
        return width / TargetWidth;
    return 0;
}

// The reverse case: 128x96 gives 2 and 64x48 gives 4. The sizes are tested for being positive
// first, since they are the divisors of the remainders that follow.
int wholeDivisor(int width, int height)
{
    if (width > 0 && height > 0 && TargetWidth % width == 0 && TargetHeight % height == 0 &&
        TargetWidth / width == TargetHeight / height)
        return TargetWidth / width;
    return 0;
}

// Mitchell-Netravali with B = C = 1/3: little ringing and little blur.
double mitchell(double x)
{
    constexpr double B = 1.0 / 3.0;
    constexpr double C = 1.0 / 3.0;
    // The curve is symmetric, so only the distance counts. It is 8/9 at 0, 1/18 at 1, slightly
    // negative between 1 and 2 (about -0.035 at 1.5), and 0 from 2 on.
    x = std::fabs(x);
    if (x < 1)
        return ((12 - 9 * B - 6 * C) * x * x * x + (-18 + 12 * B + 6 * C) * x * x + (6 - 2 * B)) /
            6;
    if (x < 2)
        return ((-B - 6 * C) * x * x * x + (6 * B + 30 * C) * x * x + (-12 * B - 48 * C) * x +
                (8 * B + 24 * C)) /
            6;
    return 0;
}

// One source sample's share in an output sample. A row may hold the same source more than once,
// because samples beyond an edge are clamped onto it; users add the shares up.
struct Tap {
    int source = 0;
    float weight = 0;
};

// For each of `outSize` output samples, the weighted source samples (normalised, edges
// clamped into the picture).
std::vector<std::vector<Tap>> filterTaps(int inSize, int outSize)
{
    const double scale = static_cast<double>(outSize) / inSize;
    // When shrinking, the filter is stretched to cover all the source samples that fall into one
    // output; when enlarging it keeps its own width. From 512 to 256, widen is 2 and support is 4.
    const double widen = scale < 1 ? 1 / scale : 1;
    const double support = 2 * widen;
    std::vector<std::vector<Tap>> taps(static_cast<std::size_t>(outSize));
    for (int out = 0; out < outSize; ++out) {
        // Maps the middle of the output sample to source coordinates, where whole numbers are
        // sample centres. From 512 to 256, output 0 lies at 0.5 / 0.5 - 0.5 = 0.5, midway between
        // samples 0 and 1, and s runs from -4 to 5.
        const double centre = (out + 0.5) / scale - 0.5;
        const int first = static_cast<int>(std::floor(centre - support));
        const int last = static_cast<int>(std::ceil(centre + support));
        double total = 0;
        std::vector<Tap>& row = taps[static_cast<std::size_t>(out)];
        for (int s = first; s <= last; ++s) {
            const double w = mitchell((s - centre) / widen);
            if (w == 0)
                continue;
            row.push_back({std::clamp(s, 0, inSize - 1), static_cast<float>(w)});
            total += w;
        }
        // Dividing by the total makes each row sum to 1 up to rounding, so a plain area keeps its
        // brightness, at the edges too.
        for (Tap& tap : row)
            tap.weight = static_cast<float>(tap.weight / total);
    }
    return taps;
}

// A pixel of the picture in linear light, read where it lies: the picture is not copied
// whole into floats, which would take four times its own memory.
LinearColour linearAt(const RgbImage& picture, int x, int y)
{
    // Three bytes a pixel, rows without padding. The coordinates are not checked here, so callers
    // must keep them inside the picture.
    const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width) +
                            static_cast<std::size_t>(x)) *
        3;
    return {srgbToLinear(picture.pixels[at]), srgbToLinear(picture.pixels[at + 1]),
            srgbToLinear(picture.pixels[at + 2])};
}

LinearImage blockAverage(const RgbImage& source, int factor)
{
    LinearImage out{TargetWidth, TargetHeight, {}};
    out.pixels.resize(static_cast<std::size_t>(TargetWidth) * TargetHeight);
    // With factor 2 each output pixel is the sum of 4 source pixels divided by 4; with factor 1
    // this is a plain conversion to linear light.
    const float area = static_cast<float>(factor * factor);
    for (int y = 0; y < TargetHeight; ++y) {
        for (int x = 0; x < TargetWidth; ++x) {
            LinearColour sum;
            for (int dy = 0; dy < factor; ++dy) {
                for (int dx = 0; dx < factor; ++dx) {
                    const LinearColour p = linearAt(source, x * factor + dx, y * factor + dy);
                    sum.red += p.red;
                    sum.green += p.green;
                    sum.blue += p.blue;
                }
            }
            out.pixels[static_cast<std::size_t>(y) * TargetWidth + x] = {
                sum.red / area, sum.green / area, sum.blue / area};
        }
    }
    return out;
}

LinearImage repeated(const RgbImage& source, int factor)
{
    LinearImage out{TargetWidth, TargetHeight, {}};
    out.pixels.resize(static_cast<std::size_t>(TargetWidth) * TargetHeight);
    // Integer division picks the source pixel: with factor 2, output columns 0 and 1 both read
    // column 0.
    for (int y = 0; y < TargetHeight; ++y)
        for (int x = 0; x < TargetWidth; ++x)
            out.pixels[static_cast<std::size_t>(y) * TargetWidth + x] =
                linearAt(source, x / factor, y / factor);
    return out;
}

LinearImage resampled(const RgbImage& source)
{
    // The smaller ratio lets both sides fit. For 320x200 the ratios are 0.8 and 0.96, so 0.8 gives
    // 256x160. The clamp to at least 1 keeps a very thin picture visible: 10000x10 would round to
    // a height of 0.
    const double scale = std::min(static_cast<double>(TargetWidth) / source.width,
                                  static_cast<double>(TargetHeight) / source.height);
    const int width =
        std::clamp(static_cast<int>(std::lround(source.width * scale)), 1, TargetWidth);
    const int height =
        std::clamp(static_cast<int>(std::lround(source.height * scale)), 1, TargetHeight);

    // Each source row is filtered across once and added into the output rows it weighs
    // in, so that no intermediate picture as tall as the source is held.
    const auto across = filterTaps(source.width, width);
    const auto down = filterTaps(source.height, height);
    // Turns the vertical taps round, from sources per output row to output rows per source row, as
    // the main loop walks the source. A row clamped at an edge may list the same output twice, and
    // both weights are added.
    std::vector<std::vector<std::pair<int, float>>> outputsOf(
        static_cast<std::size_t>(source.height));
    for (int y = 0; y < height; ++y)
        for (const Tap& tap : down[static_cast<std::size_t>(y)])
            outputsOf[static_cast<std::size_t>(tap.source)].emplace_back(y, tap.weight);

    LinearImage out{TargetWidth, TargetHeight, {}};
    out.pixels.resize(static_cast<std::size_t>(TargetWidth) * TargetHeight);
    // An odd remainder leaves the extra column or row at the right or bottom.
    const int left = (TargetWidth - width) / 2;
    const int top = (TargetHeight - height) / 2;
    std::vector<LinearColour> row(static_cast<std::size_t>(width));
    for (int y = 0; y < source.height; ++y) {
        const auto& outputs = outputsOf[static_cast<std::size_t>(y)];
        if (outputs.empty())
            continue;
        for (int x = 0; x < width; ++x) {
            LinearColour sum;
            for (const Tap& tap : across[static_cast<std::size_t>(x)]) {
                const LinearColour p = linearAt(source, tap.source, y);
                sum.red += p.red * tap.weight;
                sum.green += p.green * tap.weight;
                sum.blue += p.blue * tap.weight;
            }
            row[static_cast<std::size_t>(x)] = sum;
        }
        for (const auto& [to, weight] : outputs) {
            // Output rows are built up by addition over many source rows, so they are complete
            // only after the whole outer loop, and the clamping has to wait until then. Clamping
            // partial sums would lose what later negative weights take away.
            LinearColour* line = &out.pixels[static_cast<std::size_t>(top + to) * TargetWidth +
                                             static_cast<std::size_t>(left)];
            for (int x = 0; x < width; ++x) {
                const LinearColour& p = row[static_cast<std::size_t>(x)];
                line[x].red += p.red * weight;
                line[x].green += p.green * weight;
                line[x].blue += p.blue * weight;
            }
        }
    }
    // The filter's negative lobes may overshoot.
    for (int y = top; y < top + height; ++y)
        for (int x = left; x < left + width; ++x) {
            LinearColour& p =
                out.pixels[static_cast<std::size_t>(y) * TargetWidth + static_cast<std::size_t>(x)];
            p = {std::clamp(p.red, 0.0f, 1.0f), std::clamp(p.green, 0.0f, 1.0f),
                 std::clamp(p.blue, 0.0f, 1.0f)};
        }
    return out;
}

}  // namespace

FitKind fitKind(int width, int height)
{
    return wholeFactor(width, height) != 0 || wholeDivisor(width, height) != 0 ? FitKind::Whole
                                                                               : FitKind::Scaled;
}

LinearImage fitToScreen(const RgbImage& picture)
{
    // The order matters only for 256x192 itself, which passes both tests with 1 and takes the
    // averaging route.
    if (const int factor = wholeFactor(picture.width, picture.height); factor != 0)
        return blockAverage(picture, factor);
    if (const int divisor = wholeDivisor(picture.width, picture.height); divisor != 0)
        return repeated(picture, divisor);
    return resampled(picture);
}

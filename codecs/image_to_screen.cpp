// SPDX-License-Identifier: GPL-2.0-or-later
// The exact path and the per-cell search of the quantiser.
#include "codecs/image_to_screen.h"

#include "codecs/colour_space.h"
#include "codecs/image_fit.h"
#include "codecs/spectrum_palette.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

namespace {

// The cells are square.
static_assert(CellWidth == CellLines);
constexpr int CellSize = CellWidth;
constexpr int CellPixels = CellSize * CellSize;
constexpr int Colours = 8;
// The other half wins over the preferred one only with at most this share of its error.
constexpr float PreferenceMargin = 0.75f;
constexpr std::size_t ListedCellsAtMost = 16;
// A pixel within this CIELAB distance (squared) of a palette colour shows that colour.
constexpr float FlatDistanceSquared = 2.0f * 2.0f;
// A cell with this many such pixels of one colour shows that colour, in its half.
constexpr int FlatPixelsAtLeast = 16;
// Diffusion dithers only this many of a half's 36 pairs, those a cheap score puts first.
constexpr std::size_t DiffusedPairsAtMost = 8;
// Dithered pairs whose error comes within this share of the best one's are judged by the
// eye's measure (fringeScore) instead; the pair of the two colours nearest the cell's mean
// (nearestPair) within this share and one.
// Measured with scripts/quality.sh: wider bands trade the blurred figure for the sharp one.
constexpr float OrderedNearBand = 0.2f;
constexpr float DiffusedNearBand = 0.1f;
constexpr float NearestPairBand = 1.0f;
// The weight of the farthest member's distance beside the mixture's in fringeScore.
constexpr float FringeWeight = 0.1f;
// A cell whose pixels lie within this CIELAB distance of its mean (root mean square) is
// smooth: a sky, a wall. There a pair whose two colours differ less in lightness than the best
// one's is judged by the eye's measure up to (1 + SmoothPairBand) times the best one's error, and
// the two halves' choices by it too while one's error is at most (1 + SmoothHalvesBand) times the
// other's: CIE76 puts black and white first for a greyish dark blue, which the eye sees as salt and
// pepper. Measured with scripts/quality.sh.
constexpr float SmoothDistance = 2.0f;
constexpr float SmoothPairBand = 2.0f;
constexpr float SmoothHalvesBand = 1.0f;

using CellBits = std::array<bool, CellPixels>;

// The 8x8 Bayer matrix, 0..63.
constexpr std::array<std::array<int, CellSize>, CellSize> BayerMatrix = {{
    {0, 32, 8, 40, 2, 34, 10, 42},
    {48, 16, 56, 24, 50, 18, 58, 26},
    {12, 44, 4, 36, 14, 46, 6, 38},
    {60, 28, 52, 20, 62, 30, 54, 22},
    {3, 35, 11, 43, 1, 33, 9, 41},
    {51, 19, 59, 27, 49, 17, 57, 25},
    {15, 47, 7, 39, 13, 45, 5, 37},
    {63, 31, 55, 23, 61, 29, 53, 21},
}};

// Writes one cell: ink is the colour covering fewer pixels (the lower number on a tie);
// a cell of one colour is all paper, with black ink (white on black paper).
void writeCell(ScreenImage& image, int column, int row, int first, int second, int bright,
               const CellBits& secondAt)
{
    const int secondCount = static_cast<int>(std::count(secondAt.begin(), secondAt.end(), true));
    const int firstCount = CellPixels - secondCount;
    const bool twoColours = first != second && secondCount != 0 && firstCount != 0;
    int ink = first;
    int paper = second;
    bool inkIsSecond = false;
    if (!twoColours) {
        paper = first == second || secondCount == 0 ? first : second;
        ink = paper == 0 ? 7 : 0;
    } else if (secondCount < firstCount || (secondCount == firstCount && second < first)) {
        ink = second;
        paper = first;
        inkIsSecond = true;
    }
    for (int line = 0; line < CellSize; ++line) {
        std::uint8_t bits = 0;
        for (int x = 0; x < CellSize; ++x) {
            const bool isSecond = secondAt[static_cast<std::size_t>(line * CellSize + x)];
            if (twoColours && isSecond == inkIsSecond)
                bits |= pixelMask(x);
        }
        image.bitmap[static_cast<std::size_t>(cellLineIndex(column, row, line))] = bits;
    }
    image.attributes[static_cast<std::size_t>(cellAttributeIndex(column, row))] =
        static_cast<std::uint8_t>(ink | paper << AttributePaperShift |
                                  (bright != 0 ? AttributeBright : 0));
}

// A palette colour's number and bright; black fits either half.
struct PaletteMatch {
    int colour = 0;
    int bright = -1;  // -1: either
};

std::optional<PaletteMatch> matchColour(const SpectrumPalette& palette, RgbColour rgb)
{
    for (int bright = 0; bright < 2; ++bright) {
        for (int colour = 0; colour < Colours; ++colour) {
            if (palette[static_cast<std::size_t>(paletteIndex(colour, bright))] == rgb)
                return PaletteMatch{colour, colour == 0 ? -1 : bright};
        }
    }
    return std::nullopt;
}

// The cell's pixels from a picture of whole blocks; false when a block is not uniform.
bool sampleCell(const RgbImage& picture, int factor, int column, int row,
                std::array<RgbColour, CellPixels>& pixels)
{
    for (int y = 0; y < CellSize; ++y) {
        for (int x = 0; x < CellSize; ++x) {
            const int left = (column * CellSize + x) * factor;
            const int top = (row * CellSize + y) * factor;
            const RgbColour colour = picture.at(left, top);
            for (int dy = 0; dy < factor; ++dy)
                for (int dx = 0; dx < factor; ++dx)
                    if (!(picture.at(left + dx, top + dy) == colour))
                        return false;
            pixels[static_cast<std::size_t>(y * CellSize + x)] = colour;
        }
    }
    return true;
}

// Reads one cell exactly in one palette; false when it breaks the rule.
bool exactCell(const std::array<RgbColour, CellPixels>& pixels, const SpectrumPalette& palette,
               BrightChoice brightChoice, ScreenImage& image, int column, int row)
{
    std::array<RgbColour, 2> colours{};
    std::array<PaletteMatch, 2> matches{};
    int found = 0;
    CellBits secondAt{};
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        int which = 0;
        while (which < found && !(colours[static_cast<std::size_t>(which)] == pixels[i]))
            ++which;
        if (which == found) {
            if (found == 2)
                return false;
            const auto match = matchColour(palette, pixels[i]);
            if (!match)
                return false;
            colours[static_cast<std::size_t>(found)] = pixels[i];
            matches[static_cast<std::size_t>(found)] = *match;
            ++found;
        }
        secondAt[i] = which == 1;
    }
    int bright = -1;
    for (int k = 0; k < found; ++k) {
        const int b = matches[static_cast<std::size_t>(k)].bright;
        if (b < 0)
            continue;
        if (bright >= 0 && bright != b)
            return false;
        bright = b;
    }
    if ((brightChoice == BrightChoice::On && bright == 0) ||
        (brightChoice == BrightChoice::Off && bright == 1))
        return false;
    if (bright < 0)
        bright = brightChoice == BrightChoice::On ? 1 : 0;
    const int first = matches[0].colour;
    const int second = found == 2 ? matches[1].colour : first;
    writeCell(image, column, row, first, second, bright, secondAt);
    return true;
}

struct CellSource {
    std::array<LinearColour, CellPixels> linear{};
    std::array<LabColour, CellPixels> colour{};
    std::array<LabColour, CellPixels> uniform{};  // in DIN99o, for the search without dithering
    std::array<LabColour, CellPixels> blurred{};  // after the 3x3 box blur within the cell
};

// How many of the cell's pixels the 3x3 window around each one holds: 4 in the corners,
// 6 along the edges, 9 inside.
constexpr std::array<int, CellPixels> WindowSizes = [] {
    std::array<int, CellPixels> sizes{};
    for (int y = 0; y < CellSize; ++y)
        for (int x = 0; x < CellSize; ++x) {
            const int across = x == 0 || x == CellSize - 1 ? 2 : 3;
            const int down = y == 0 || y == CellSize - 1 ? 2 : 3;
            sizes[static_cast<std::size_t>(y * CellSize + x)] = across * down;
        }
    return sizes;
}();

// Where the mixtures of k in n pixels begin in a pair's table, for n = 4, 6 and 9.
constexpr int mixtureStart(int n)
{
    return n == 4 ? 0 : n == 6 ? 5 : 12;
}
constexpr int MixturesPerPair = 22;

std::array<LinearColour, CellPixels> blurLinear(const std::array<LinearColour, CellPixels>& in)
{
    std::array<LinearColour, CellPixels> out{};
    for (int y = 0; y < CellSize; ++y) {
        for (int x = 0; x < CellSize; ++x) {
            LinearColour sum{};
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    const int sx = x + dx;
                    const int sy = y + dy;
                    if (sx < 0 || sy < 0 || sx >= CellSize || sy >= CellSize)
                        continue;
                    const LinearColour& p = in[static_cast<std::size_t>(sy * CellSize + sx)];
                    sum = {sum.red + p.red, sum.green + p.green, sum.blue + p.blue};
                }
            }
            const auto i = static_cast<std::size_t>(y * CellSize + x);
            const float share = 1.0f / static_cast<float>(WindowSizes[i]);
            out[i] = {sum.red * share, sum.green * share, sum.blue * share};
        }
    }
    return out;
}

// The palette in linear light and CIELAB, and every colour a blurred pixel of a two-colour
// cell can take: k of the n pixels in its window of the second colour, the rest of the
// first, mixed in linear light. The search then converts no colour of its own.
struct PaletteColours {
    std::array<LinearColour, 16> linear{};
    std::array<LabColour, 16> lab{};
    std::array<LabColour, 16> uniform{};
    std::array<std::array<std::array<LabColour, MixturesPerPair>, 16>, 16> mixtures{};
};

const PaletteColours& searchPalette()
{
    static const PaletteColours colours = [] {
        PaletteColours c;
        for (std::size_t i = 0; i < 16; ++i) {
            c.linear[i] = toLinear(fusePalette()[i]);
            c.lab[i] = toLab(c.linear[i]);
            c.uniform[i] = toDin99o(c.lab[i]);
        }
        for (std::size_t a = 0; a < 16; ++a)
            for (std::size_t b = 0; b < 16; ++b)
                for (int n : {4, 6, 9})
                    for (int k = 0; k <= n; ++k) {
                        const float t = static_cast<float>(k) / static_cast<float>(n);
                        const LinearColour& p = c.linear[a];
                        const LinearColour& q = c.linear[b];
                        c.mixtures[a][b][static_cast<std::size_t>(mixtureStart(n) + k)] =
                            toLab({p.red + (q.red - p.red) * t, p.green + (q.green - p.green) * t,
                                   p.blue + (q.blue - p.blue) * t});
                    }
        return c;
    }();
    return colours;
}

// True when `p` lies nearer `b` than `a` along the line from a to b, past `threshold`: the
// share of b that mixes p in linear light, each primary weighed by its part in luminance,
// so that a colour off the line (a navy between blue and yellow) is not made of them by
// its share of the faint blue but by its lightness.
bool towardsSecond(const LinearColour& p, const LinearColour& a, const LinearColour& b,
                   float threshold)
{
    constexpr float Red = 0.2126f;
    constexpr float Green = 0.7152f;
    constexpr float Blue = 0.0722f;
    const float dr = b.red - a.red;
    const float dg = b.green - a.green;
    const float db = b.blue - a.blue;
    const float length = Red * dr * dr + Green * dg * dg + Blue * db * db;
    if (length == 0)
        return false;
    const float t = (Red * (p.red - a.red) * dr + Green * (p.green - a.green) * dg +
                     Blue * (p.blue - a.blue) * db) /
        length;
    return t > threshold;
}

CellBits ditherCell(const CellSource& source, Dither dither, std::size_t ia, std::size_t ib)
{
    const PaletteColours& palette = searchPalette();
    const LinearColour& a = palette.linear[ia];
    const LinearColour& b = palette.linear[ib];
    CellBits bits{};
    switch (dither) {
    case Dither::None:
        for (std::size_t i = 0; i < bits.size(); ++i)
            bits[i] = labDistanceSquared(source.uniform[i], palette.uniform[ib]) <
                labDistanceSquared(source.uniform[i], palette.uniform[ia]);
        break;
    case Dither::Ordered:
        for (int y = 0; y < CellSize; ++y)
            for (int x = 0; x < CellSize; ++x) {
                const auto i = static_cast<std::size_t>(y * CellSize + x);
                const float threshold =
                    (static_cast<float>(
                         BayerMatrix[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)]) +
                     0.5f) /
                    CellPixels;
                bits[i] = towardsSecond(source.linear[i], a, b, threshold);
            }
        break;
    case Dither::Diffusion: {
        // Floyd-Steinberg, serpentine, the error kept within the cell.
        std::array<LinearColour, CellPixels> work = source.linear;
        for (int y = 0; y < CellSize; ++y) {
            const bool leftward = (y & 1) != 0;
            for (int step = 0; step < CellSize; ++step) {
                const int x = leftward ? CellSize - 1 - step : step;
                const auto i = static_cast<std::size_t>(y * CellSize + x);
                const LinearColour p = work[i];
                bits[i] = towardsSecond(p, a, b, 0.5f);
                const LinearColour& chosen = bits[i] ? b : a;
                const LinearColour error{p.red - chosen.red, p.green - chosen.green,
                                         p.blue - chosen.blue};
                const int ahead = leftward ? -1 : 1;
                const auto spread = [&](int dx, int dy, float share) {
                    const int sx = x + dx;
                    const int sy = y + dy;
                    if (sx < 0 || sx >= CellSize || sy >= CellSize)
                        return;
                    LinearColour& q = work[static_cast<std::size_t>(sy * CellSize + sx)];
                    q.red = std::clamp(q.red + error.red * share, -0.5f, 1.5f);
                    q.green = std::clamp(q.green + error.green * share, -0.5f, 1.5f);
                    q.blue = std::clamp(q.blue + error.blue * share, -0.5f, 1.5f);
                };
                spread(ahead, 0, 7.0f / 16);
                spread(-ahead, 1, 3.0f / 16);
                spread(0, 1, 5.0f / 16);
                spread(ahead, 1, 1.0f / 16);
            }
        }
        break;
    }
    }
    return bits;
}

// How the dithered cell looks beside its picture by CIEDE2000: the distance of its mean to
// the picture's, and a share of the distance of the colour standing farthest from the
// pixels it covers to their mean. Red and cyan make a brown by CIE76 nearly as well as red
// and yellow, but the eye sees their fringes.
double fringeScore(const CellSource& source, const CellBits& bits, std::size_t ia, std::size_t ib)
{
    const PaletteColours& palette = searchPalette();
    std::array<LinearColour, 2> sums{};
    std::array<int, 2> counts{};
    for (std::size_t i = 0; i < bits.size(); ++i) {
        LinearColour& sum = sums[bits[i] ? 1 : 0];
        sum = {sum.red + source.linear[i].red, sum.green + source.linear[i].green,
               sum.blue + source.linear[i].blue};
        ++counts[bits[i] ? 1 : 0];
    }
    const std::array<std::size_t, 2> members{ia, ib};
    double worst = 0;
    LinearColour shown{};
    for (std::size_t m = 0; m < 2; ++m) {
        if (counts[m] == 0)
            continue;
        const float share = 1.0f / static_cast<float>(counts[m]);
        const LinearColour& p = palette.linear[members[m]];
        const float n = static_cast<float>(counts[m]);
        shown = {shown.red + p.red * n, shown.green + p.green * n, shown.blue + p.blue * n};
        worst = std::max(
            worst,
            ciede2000(palette.lab[members[m]],
                      toLab({sums[m].red * share, sums[m].green * share, sums[m].blue * share})));
    }
    const float all = 1.0f / CellPixels;
    const LinearColour mean{(sums[0].red + sums[1].red) * all,
                            (sums[0].green + sums[1].green) * all,
                            (sums[0].blue + sums[1].blue) * all};
    const double appearance =
        ciede2000(toLab({shown.red * all, shown.green * all, shown.blue * all}), toLab(mean));
    return appearance + FringeWeight * worst;
}

float cellError(const CellSource& source, Dither dither, float weight, const CellBits& bits,
                std::size_t ia, std::size_t ib)
{
    const PaletteColours& palette = searchPalette();
    float pixelError = 0;
    if (dither == Dither::None) {
        for (std::size_t i = 0; i < bits.size(); ++i)
            pixelError += labDistanceSquared(source.uniform[i], palette.uniform[bits[i] ? ib : ia]);
        return pixelError;
    }
    for (std::size_t i = 0; i < bits.size(); ++i)
        pixelError += labDistanceSquared(source.colour[i], palette.lab[bits[i] ? ib : ia]);
    // Each blurred pixel is the mixture of the second colour's count in its window.
    std::array<int, CellPixels> rows{};
    for (int y = 0; y < CellSize; ++y)
        for (int x = 0; x < CellSize; ++x) {
            int count = 0;
            for (int dx = std::max(0, x - 1); dx <= std::min(CellSize - 1, x + 1); ++dx)
                count += bits[static_cast<std::size_t>(y * CellSize + dx)] ? 1 : 0;
            rows[static_cast<std::size_t>(y * CellSize + x)] = count;
        }
    const auto& mixtures = palette.mixtures[ia][ib];
    float blurredError = 0;
    for (int y = 0; y < CellSize; ++y)
        for (int x = 0; x < CellSize; ++x) {
            int count = 0;
            for (int dy = std::max(0, y - 1); dy <= std::min(CellSize - 1, y + 1); ++dy)
                count += rows[static_cast<std::size_t>(dy * CellSize + x)];
            const auto i = static_cast<std::size_t>(y * CellSize + x);
            blurredError += labDistanceSquared(
                source.blurred[i],
                mixtures[static_cast<std::size_t>(mixtureStart(WindowSizes[i]) + count)]);
        }
    return blurredError + weight * pixelError;
}

struct CellChoice {
    float error = std::numeric_limits<float>::max();
    double judged = 0;  // the eye's measure of a dithered choice (fringeScore)
    int first = 0;
    int second = 0;
    int bright = 0;
    CellBits bits{};
};

struct CandidatePair {
    float score = 0;
    int first = 0;
    int second = 0;
};

// Every pair of one half, with `required` (a colour number) only those holding it. For
// diffusion, whose dithering of a pair costs most, only the pairs that come nearest by a
// cheap score: how near the cell's mean comes to a mixture of the two, and the error of
// each pixel at the nearer of them.
std::vector<CandidatePair> candidatePairs(const CellSource& source, Dither dither, float weight,
                                          int bright, std::optional<int> required)
{
    std::vector<CandidatePair> pairs;
    pairs.reserve(Colours * (Colours + 1) / 2);
    for (int first = 0; first < Colours; ++first)
        for (int second = first; second < Colours; ++second)
            if (!required || first == *required || second == *required)
                pairs.push_back({0, first, second});
    if (dither != Dither::Diffusion || pairs.size() <= DiffusedPairsAtMost)
        return pairs;

    const PaletteColours& palette = searchPalette();
    std::array<std::array<float, Colours>, CellPixels> distances{};
    LinearColour sum{};
    for (std::size_t i = 0; i < CellPixels; ++i) {
        for (std::size_t c = 0; c < Colours; ++c)
            distances[i][c] = labDistanceSquared(
                source.colour[i],
                palette.lab[static_cast<std::size_t>(paletteIndex(static_cast<int>(c), bright))]);
        sum = {sum.red + source.linear[i].red, sum.green + source.linear[i].green,
               sum.blue + source.linear[i].blue};
    }
    const LabColour mean =
        toLab({sum.red / CellPixels, sum.green / CellPixels, sum.blue / CellPixels});
    for (CandidatePair& pair : pairs) {
        const auto ia = static_cast<std::size_t>(paletteIndex(pair.first, bright));
        const auto ib = static_cast<std::size_t>(paletteIndex(pair.second, bright));
        float nearestMixture = std::numeric_limits<float>::max();
        for (int k = 0; k <= 9; ++k)
            nearestMixture = std::min(
                nearestMixture,
                labDistanceSquared(
                    mean, palette.mixtures[ia][ib][static_cast<std::size_t>(mixtureStart(9) + k)]));
        float pixels = 0;
        for (const auto& d : distances)
            pixels += std::min(d[static_cast<std::size_t>(pair.first)],
                               d[static_cast<std::size_t>(pair.second)]);
        pair.score = CellPixels * nearestMixture + weight * pixels;
    }
    std::partial_sort(
        pairs.begin(), pairs.begin() + DiffusedPairsAtMost, pairs.end(),
        [](const CandidatePair& p, const CandidatePair& q) { return p.score < q.score; });
    pairs.resize(DiffusedPairsAtMost);
    return pairs;
}

// The two colours of one half nearest (CIEDE2000) to the cell's mean, the lower first.
CandidatePair nearestPair(const CellSource& source, int bright, std::optional<int> required)
{
    const PaletteColours& palette = searchPalette();
    LinearColour sum{};
    for (const LinearColour& p : source.linear)
        sum = {sum.red + p.red, sum.green + p.green, sum.blue + p.blue};
    const float all = 1.0f / CellPixels;
    const LabColour mean = toLab({sum.red * all, sum.green * all, sum.blue * all});
    std::array<std::pair<double, int>, Colours> ranked{};
    for (int c = 0; c < Colours; ++c)
        ranked[static_cast<std::size_t>(c)] = {
            ciede2000(mean, palette.lab[static_cast<std::size_t>(paletteIndex(c, bright))]), c};
    std::sort(ranked.begin(), ranked.end());
    int first = ranked[0].second;
    int second = ranked[1].second;
    if (required && first != *required && second != *required)
        second = *required;
    return CandidatePair{0, std::min(first, second), std::max(first, second)};
}

// The lightness between a choice's two colours: what a smooth area shows as grain.
float contrast(const CellChoice& choice)
{
    const PaletteColours& palette = searchPalette();
    return std::fabs(
        palette.lab[static_cast<std::size_t>(paletteIndex(choice.first, choice.bright))].lightness -
        palette.lab[static_cast<std::size_t>(paletteIndex(choice.second, choice.bright))]
            .lightness);
}

bool smoothCell(const CellSource& source)
{
    LinearColour sum{};
    for (const LinearColour& p : source.linear)
        sum = {sum.red + p.red, sum.green + p.green, sum.blue + p.blue};
    const float all = 1.0f / CellPixels;
    const LabColour mean = toLab({sum.red * all, sum.green * all, sum.blue * all});
    float total = 0;
    for (const LabColour& p : source.colour)
        total += labDistanceSquared(p, mean);
    return total * all < SmoothDistance * SmoothDistance;
}

CellChoice bestInHalf(const CellSource& source, Dither dither, float weight, int bright,
                      std::optional<int> required, bool smooth)
{
    std::vector<CandidatePair> pairs = candidatePairs(source, dither, weight, bright, required);
    std::optional<CandidatePair> nearest;
    if (dither != Dither::None) {
        nearest = nearestPair(source, bright, required);
        if (std::none_of(pairs.begin(), pairs.end(), [&](const CandidatePair& p) {
                return p.first == nearest->first && p.second == nearest->second;
            }))
            pairs.push_back(*nearest);
    }
    CellChoice best;
    std::vector<CellChoice> choices;
    for (const CandidatePair& pair : pairs) {
        const auto ia = static_cast<std::size_t>(paletteIndex(pair.first, bright));
        const auto ib = static_cast<std::size_t>(paletteIndex(pair.second, bright));
        const CellBits bits = ditherCell(source, dither, ia, ib);
        const float error = cellError(source, dither, weight, bits, ia, ib);
        const CellChoice choice{error, 0, pair.first, pair.second, bright, bits};
        if (error < best.error)
            best = choice;
        if (nearest)
            choices.push_back(choice);
    }
    if (!nearest)
        return best;

    // Among the pairs near the best, the one the eye sees least fringed.
    const float band =
        best.error * (1 + (dither == Dither::Diffusion ? DiffusedNearBand : OrderedNearBand));
    const float nearestBand = best.error * (1 + NearestPairBand);
    const auto score = [&](const CellChoice& choice) {
        return fringeScore(source, choice.bits,
                           static_cast<std::size_t>(paletteIndex(choice.first, bright)),
                           static_cast<std::size_t>(paletteIndex(choice.second, bright)));
    };
    CellChoice chosen = best;
    double least = score(best);
    const float bestContrast = contrast(best);
    const float calmerBand = best.error * (1 + SmoothPairBand);
    for (const CellChoice& choice : choices) {
        const bool isNearest = choice.first == nearest->first && choice.second == nearest->second;
        const bool calmer = smooth && contrast(choice) < bestContrast && choice.error <= calmerBand;
        if (!calmer && choice.error > (isNearest ? nearestBand : band))
            continue;
        const double fringe = score(choice);
        if (fringe < least) {
            least = fringe;
            chosen = choice;
        }
    }
    chosen.judged = least;
    return chosen;
}

// The palette colour (index) that a quarter of the cell's pixels or more show all but
// exactly (the most common one), if any: such a flat area keeps that colour and its half,
// so that a white background never breaks into grey and white blocks.
std::optional<int> flatColour(const CellSource& source)
{
    const PaletteColours& palette = searchPalette();
    std::array<int, 16> near{};
    for (const LabColour& pixel : source.colour)
        for (std::size_t c = 0; c < 16; ++c)
            if (c != 8 && labDistanceSquared(pixel, palette.lab[c]) < FlatDistanceSquared) {
                ++near[c];
                break;
            }
    const auto most = std::max_element(near.begin(), near.end());
    if (*most < FlatPixelsAtLeast)
        return std::nullopt;
    return static_cast<int>(most - near.begin());
}

std::string listedCells(const std::vector<CellPosition>& cells)
{
    std::string text;
    for (std::size_t i = 0; i < cells.size() && i < ListedCellsAtMost; ++i) {
        if (i > 0)
            text += ' ';
        text += std::to_string(cells[i].column);
        text += ',';
        text += std::to_string(cells[i].row);
    }
    if (cells.size() > ListedCellsAtMost)
        text += " ...";
    return text;
}

}  // namespace

bool exactScreen(const RgbImage& picture, BrightChoice bright, ScreenImage& image,
                 std::vector<CellPosition>& brokenCells)
{
    brokenCells.clear();
    if (picture.width < ScreenPixelWidth || picture.width % ScreenPixelWidth != 0 ||
        picture.height % ScreenPixelHeight != 0 ||
        picture.width / ScreenPixelWidth != picture.height / ScreenPixelHeight)
        return false;
    const int factor = picture.width / ScreenPixelWidth;

    std::vector<std::array<RgbColour, CellPixels>> cells(static_cast<std::size_t>(AttributeBytes));
    std::vector<bool> sampled(cells.size());
    for (int row = 0; row < ScreenRows; ++row)
        for (int column = 0; column < ScreenColumns; ++column) {
            const auto index = static_cast<std::size_t>(cellAttributeIndex(column, row));
            sampled[index] = sampleCell(picture, factor, column, row, cells[index]);
        }

    // The palette that reads the most cells; every cell must read in it.
    bool haveBest = false;
    std::vector<CellPosition> fewestBroken;
    for (const SpectrumPalette& palette : knownPalettes()) {
        ScreenImage candidate;
        std::vector<CellPosition> broken;
        for (int row = 0; row < ScreenRows; ++row)
            for (int column = 0; column < ScreenColumns; ++column) {
                const auto index = static_cast<std::size_t>(cellAttributeIndex(column, row));
                if (!sampled[index] ||
                    !exactCell(cells[index], palette, bright, candidate, column, row))
                    broken.push_back({column, row});
            }
        if (broken.empty()) {
            image = candidate;
            return true;
        }
        if (!haveBest || broken.size() < fewestBroken.size()) {
            fewestBroken = broken;
            haveBest = true;
        }
    }
    brokenCells = fewestBroken;
    return false;
}

ScreenImage quantiseScreen(const LinearImage& fitted, const QuantiseOptions& options)
{
    ScreenImage image;
    for (int row = 0; row < ScreenRows; ++row) {
        for (int column = 0; column < ScreenColumns; ++column) {
            CellSource source;
            for (int y = 0; y < CellSize; ++y)
                for (int x = 0; x < CellSize; ++x) {
                    const auto i = static_cast<std::size_t>(y * CellSize + x);
                    source.linear[i] = fitted.at(column * CellSize + x, row * CellSize + y);
                    source.colour[i] = toLab(source.linear[i]);
                    if (options.dither == Dither::None)
                        source.uniform[i] = toDin99o(source.colour[i]);
                }
            if (options.dither != Dither::None) {
                const auto blurred = blurLinear(source.linear);
                for (std::size_t i = 0; i < blurred.size(); ++i)
                    source.blurred[i] = toLab(blurred[i]);
            }

            bool searchDark = options.bright != BrightChoice::On;
            bool searchBright = options.bright != BrightChoice::Off;
            std::optional<int> required;
            if (const std::optional<int> flat = flatColour(source)) {
                const int number = *flat % Colours;
                const bool brightHalf = *flat >= Colours;
                if (number == 0 || (brightHalf ? searchBright : searchDark)) {
                    required = number;
                    if (number != 0) {
                        searchDark = !brightHalf;
                        searchBright = brightHalf;
                    }
                }
            }
            const float weight = options.pixelErrorWeight;
            const bool smooth = options.dither != Dither::None && smoothCell(source);
            std::optional<CellChoice> dark;
            std::optional<CellChoice> bright;
            if (searchDark)
                dark = bestInHalf(source, options.dither, weight, 0, required, smooth);
            if (searchBright)
                bright = bestInHalf(source, options.dither, weight, 1, required, smooth);
            CellChoice chosen;
            if (!dark)
                chosen = *bright;
            else if (!bright)
                chosen = *dark;
            else if (options.prefer == BrightPreference::Dark)
                chosen = bright->error < PreferenceMargin * dark->error ? *bright : *dark;
            else if (options.prefer == BrightPreference::Bright)
                chosen = dark->error < PreferenceMargin * bright->error ? *dark : *bright;
            else
                chosen = bright->error < dark->error ? *bright : *dark;
            // In a smooth area the other half's calmer choice wins when the eye sees it nearer.
            if (smooth && dark && bright && options.prefer == BrightPreference::None) {
                const CellChoice& other = chosen.bright != 0 ? *dark : *bright;
                if (other.error <= (1 + SmoothHalvesBand) * chosen.error &&
                    contrast(other) < contrast(chosen) && other.judged < chosen.judged)
                    chosen = other;
            }
            writeCell(image, column, row, chosen.first, chosen.second, chosen.bright, chosen.bits);
        }
    }
    return image;
}

RgbImage cropScreenArea(const RgbImage& picture, CropOffset offset)
{
    RgbImage area;
    if (offset.x < 0 || offset.y < 0 || offset.x >= picture.width || offset.y >= picture.height)
        return area;
    const int factor = std::min((picture.width - offset.x) / ScreenPixelWidth,
                                (picture.height - offset.y) / ScreenPixelHeight);
    if (factor < 1)
        return area;
    area.width = ScreenPixelWidth * factor;
    area.height = ScreenPixelHeight * factor;
    area.pixels.reserve(static_cast<std::size_t>(area.width) *
                        static_cast<std::size_t>(area.height) * 3);
    for (int y = 0; y < area.height; ++y) {
        const auto from = picture.pixels.begin() +
            static_cast<std::ptrdiff_t>((static_cast<std::size_t>(offset.y + y) *
                                             static_cast<std::size_t>(picture.width) +
                                         static_cast<std::size_t>(offset.x)) *
                                        3);
        area.pixels.insert(area.pixels.end(), from, from + area.width * 3);
    }
    return area;
}

bool screenInBorder(const RgbImage& picture, BrightChoice bright, ScreenImage& image)
{
    if (picture.width <= ScreenPixelWidth && picture.height <= ScreenPixelHeight)
        return false;
    const RgbColour border = picture.at(0, 0);
    const int largest =
        std::min(picture.width / ScreenPixelWidth, picture.height / ScreenPixelHeight);
    for (int factor = largest; factor >= 1; --factor) {
        const int width = ScreenPixelWidth * factor;
        const int height = ScreenPixelHeight * factor;
        const CropOffset offset{(picture.width - width) / 2, (picture.height - height) / 2};
        bool uniform = true;
        for (int y = 0; y < picture.height && uniform; ++y) {
            const bool insideRow = y >= offset.y && y < offset.y + height;
            for (int x = 0; x < picture.width; ++x) {
                if (insideRow && x == offset.x)
                    x += width;
                if (x < picture.width && !(picture.at(x, y) == border)) {
                    uniform = false;
                    break;
                }
            }
        }
        if (!uniform)
            continue;
        // A picture of one colour shows no screen inside its border (and is not copied).
        bool shows = false;
        for (int y = offset.y; y < offset.y + height && !shows; ++y)
            for (int x = offset.x; x < offset.x + width && !shows; ++x)
                shows = !(picture.at(x, y) == border);
        std::vector<CellPosition> broken;
        if (shows && exactScreen(cropScreenArea(picture, offset), bright, image, broken))
            return true;
    }
    return false;
}

bool imageToScreen(const RgbImage& picture, const QuantiseOptions& options, ScreenImage& image,
                   std::string& reason)
{
    if (options.crop) {
        const RgbImage area = cropScreenArea(picture, *options.crop);
        if (area.pixels.empty()) {
            reason = "no 256x192 area at " + std::to_string(options.crop->x) + "," +
                std::to_string(options.crop->y) + " of the " + std::to_string(picture.width) + "x" +
                std::to_string(picture.height) + " picture";
            return false;
        }
        QuantiseOptions inside = options;
        inside.crop.reset();
        return imageToScreen(area, inside, image, reason);
    }
    std::vector<CellPosition> broken;
    if (exactScreen(picture, options.bright, image, broken))
        return true;
    if (screenInBorder(picture, options.bright, image))
        return true;
    if (options.exactOnly) {
        if (broken.empty())
            reason = "not exact: its size " + std::to_string(picture.width) + "x" +
                std::to_string(picture.height) + " is not a whole multiple of 256x192";
        else
            reason = "not exact: " + std::to_string(broken.size()) +
                " cells hold more than two colours of one attribute: " + listedCells(broken);
        return false;
    }
    image = quantiseScreen(fitToScreen(picture), options);
    return true;
}

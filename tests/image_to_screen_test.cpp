// SPDX-License-Identifier: GPL-2.0-or-later
// The picture-to-screen conversion: the exact reading of pictures of screens in every
// palette in use, the choice of ink, paper and bright, fitting, dithering and the bright
// options.
#include "support/byte_difference.h"
#include "support/sample_screen.h"
#include "support/screen_printing.h"

#include "codecs/image_fit.h"
#include "codecs/image_to_screen.h"
#include "codecs/rgb_image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

namespace {

using Rgb = std::array<std::uint8_t, 3>;

RgbImage filledPicture(int width, int height, Rgb colour)
{
    RgbImage picture{width, height, {}};
    for (int i = 0; i < width * height; ++i)
        picture.pixels.insert(picture.pixels.end(), colour.begin(), colour.end());
    return picture;
}

void setPixel(RgbImage& picture, int x, int y, Rgb colour)
{
    const std::size_t at = (static_cast<std::size_t>(y) * picture.width + x) * 3;
    std::copy(colour.begin(), colour.end(), picture.pixels.begin() + static_cast<long>(at));
}

// Spectrum colour c (bit 0 blue, 1 red, 2 green) at one level, black staying black.
Rgb levelColour(int colour, std::uint8_t level)
{
    return {static_cast<std::uint8_t>((colour & 2) != 0 ? level : 0),
            static_cast<std::uint8_t>((colour & 4) != 0 ? level : 0),
            static_cast<std::uint8_t>((colour & 1) != 0 ? level : 0)};
}

// The editor's display colours, Spectrum numbers 0..7, normal then bright.
constexpr std::array<Rgb, 16> VgaColours = {{
    {0x00, 0x00, 0x00},
    {0x00, 0x00, 0xAA},
    {0xAA, 0x00, 0x00},
    {0xAA, 0x00, 0xAA},
    {0x00, 0xAA, 0x00},
    {0x00, 0xAA, 0xAA},
    {0xAA, 0x55, 0x00},
    {0xAA, 0xAA, 0xAA},
    {0x00, 0x00, 0x00},
    {0x55, 0x55, 0xFF},
    {0xFF, 0x55, 0x55},
    {0xFF, 0x55, 0xFF},
    {0x55, 0xFF, 0x55},
    {0x55, 0xFF, 0xFF},
    {0xFF, 0xFF, 0x55},
    {0xFF, 0xFF, 0xFF},
}};

// The screen drawn by the test's own palette table: normal level, bright 0xFF or VGA.
RgbImage drawn(const ScreenImage& image, int normalLevel, int scale)
{
    RgbImage picture = filledPicture(256 * scale, 192 * scale, {0, 0, 0});
    for (int y = 0; y < 192 * scale; ++y)
        for (int x = 0; x < 256 * scale; ++x) {
            const int px = x / scale;
            const int py = y / scale;
            const std::uint8_t attribute = image.attributes[(py / 8) * 32 + px / 8];
            const bool ink = (image.bitmap[py * 32 + px / 8] & (0x80 >> (px % 8))) != 0;
            const int colour = ink ? attribute & 7 : (attribute >> 3) & 7;
            const bool bright = (attribute & 0x40) != 0;
            const Rgb rgb = normalLevel == 0
                ? VgaColours[(bright ? 8 : 0) + colour]
                : levelColour(colour, bright ? 0xFF : static_cast<std::uint8_t>(normalLevel));
            setPixel(picture, x, y, rgb);
        }
    return picture;
}

ScreenImage converted(const RgbImage& picture, QuantiseOptions options = {})
{
    ScreenImage image;
    std::string reason;
    EXPECT_TRUE(imageToScreen(picture, options, image, reason)) << reason;
    return image;
}

int inkPixelsOfCell(const ScreenImage& image, int column, int row)
{
    int count = 0;
    for (int line = 0; line < 8; ++line)
        count += __builtin_popcount(image.bitmap[(row * 8 + line) * 32 + column]);
    return count;
}

struct PaletteCase {
    const char* name;
    int normalLevel;  // 0: the VGA colours
    int scale;
};

class ExactReading : public ::testing::TestWithParam<PaletteCase> { };

TEST_P(ExactReading, DrawsThePictureAgainPixelForPixel)
{
    const RgbImage picture = drawn(sampleScreen(), GetParam().normalLevel, GetParam().scale);
    ScreenImage image;
    std::vector<CellPosition> broken;

    ASSERT_TRUE(exactScreen(picture, BrightChoice::Auto, image, broken));
    EXPECT_TRUE(broken.empty());
    EXPECT_EQ(byteDifference(drawn(image, GetParam().normalLevel, GetParam().scale).pixels,
                             picture.pixels),
              "");
}

INSTANTIATE_TEST_SUITE_P(Palettes, ExactReading,
                         ::testing::Values(PaletteCase{"Fuse", 0xC0, 1}, PaletteCase{"CD", 0xCD, 1},
                                           PaletteCase{"D7", 0xD7, 2}, PaletteCase{"BF", 0xBF, 1},
                                           PaletteCase{"Vga", 0, 1},
                                           PaletteCase{"FuseScale4", 0xC0, 4}),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST(ExactReadingChoice, InkIsTheRarerColourAndAOneColourCellIsAllPaper)
{
    RgbImage picture = filledPicture(256, 192, levelColour(1, 0xC0));  // blue
    for (int i = 0; i < 10; ++i)
        setPixel(picture, i % 8, i / 8, levelColour(2, 0xC0));  // ten red pixels in cell 0
    for (int y = 0; y < 8; ++y)
        for (int x = 8; x < 16; ++x)
            setPixel(picture, x, y, {0, 0, 0});  // cell 1 all black
    for (int y = 0; y < 8; ++y)
        for (int x = 16; x < 24; ++x)
            setPixel(picture, x, y, x < 20 ? levelColour(6, 0xFF) : Rgb{0, 0, 0});

    const ScreenImage image = converted(picture, {.exactOnly = true});

    EXPECT_EQ(image.attributes[0], 0x0A);  // paper blue, ink red
    EXPECT_EQ(image.bitmap[0], 0xFF);
    EXPECT_EQ(image.bitmap[32], 0xC0);
    EXPECT_EQ(image.attributes[1], 0x07);  // black paper, white ink, no pixels
    EXPECT_EQ(inkPixelsOfCell(image, 1, 0), 0);
    EXPECT_EQ(image.attributes[2], 0x70);  // bright; a tie gives ink the lower number: black
    EXPECT_EQ(image.bitmap[2], 0x0F);
    EXPECT_EQ(image.attributes[3], 0x08);  // all blue: blue paper, black ink
}

TEST(ExactReadingChoice, RefusesMixedHalvesAndThreeColoursNamingTheCells)
{
    RgbImage picture = filledPicture(256, 192, levelColour(1, 0xC0));
    setPixel(picture, 0, 0, levelColour(2, 0xFF));  // bright red beside normal blue
    setPixel(picture, 255, 191, levelColour(2, 0xC0));
    setPixel(picture, 254, 191, levelColour(4, 0xC0));  // three colours in cell (31, 23)
    ScreenImage image;
    std::vector<CellPosition> broken;

    EXPECT_FALSE(exactScreen(picture, BrightChoice::Auto, image, broken));
    EXPECT_EQ(broken, (std::vector<CellPosition>{{0, 0}, {31, 23}}));

    std::string reason;
    EXPECT_FALSE(imageToScreen(picture, {.exactOnly = true}, image, reason));
    EXPECT_EQ(reason, "not exact: 2 cells hold more than two colours of one attribute: 0,0 31,23");
    EXPECT_FALSE(
        imageToScreen(filledPicture(300, 200, {0, 0, 0}), {.exactOnly = true}, image, reason));
    EXPECT_EQ(reason, "not exact: its size 300x200 is not a whole multiple of 256x192");
}

TEST(BrightChoices, ForceOrForbidTheBrightHalf)
{
    const RgbImage brightGreen = filledPicture(256, 192, levelColour(4, 0xFF));
    const RgbImage black = filledPicture(256, 192, {0, 0, 0});

    EXPECT_EQ(converted(brightGreen).attributes[100], 0x60);
    EXPECT_EQ(converted(brightGreen, {.bright = BrightChoice::Off}).attributes[100], 0x20);
    EXPECT_EQ(converted(black).attributes[100], 0x07);
    EXPECT_EQ(converted(black, {.bright = BrightChoice::On}).attributes[100], 0x47);
}

TEST(BrightChoices, APreferenceWinsWhenTheHalvesComeClose)
{
    // Green 0xE0 lies between normal (0xC0) and bright (0xFF) green, a little nearer bright.
    const RgbImage between = filledPicture(256, 192, {0, 0xE0, 0});

    EXPECT_EQ(converted(between).attributes[5], 0x60);
    EXPECT_EQ(converted(between, {.prefer = BrightPreference::Dark}).attributes[5], 0x20);
    EXPECT_EQ(converted(between, {.prefer = BrightPreference::Bright}).attributes[5], 0x60);
}

TEST(Fitting, AnOtherSizeIsScaledToFitAndCentredOnBlack)
{
    // 100x50 scales to 256x128: rows 32..159 red, black above and below.
    const ScreenImage image = converted(filledPicture(100, 50, {0xD0, 0x08, 0x08}));

    for (int row = 0; row < 24; ++row) {
        const std::uint8_t expected = row >= 4 && row < 20 ? 0x10 : 0x07;
        EXPECT_EQ(image.attributes[row * 32 + 13], expected) << "row " << row;
        EXPECT_EQ(inkPixelsOfCell(image, 13, row), 0) << "row " << row;
    }
}

TEST(Fitting, TwiceTheScreensSizeIsAveragedOverEachBlock)
{
    // Every 2x2 block holds one bright white pixel and three black: a quarter of the light.
    RgbImage picture = filledPicture(512, 384, {0, 0, 0});
    for (int y = 0; y < 384; y += 2)
        for (int x = 0; x < 512; x += 2)
            setPixel(picture, x, y, {0xFF, 0xFF, 0xFF});

    const ScreenImage plain = converted(picture);
    const ScreenImage dithered = converted(picture, {.dither = Dither::Ordered});

    EXPECT_EQ(inkPixelsOfCell(plain, 4, 4), 0);  // one flat colour per cell
    // Black and white mixed so that a quarter of full light comes out: 30 of 64 pixels
    // of normal white (linear 0.527), or 16 of bright white.
    const std::uint8_t attribute = dithered.attributes[4 * 32 + 4];
    ASSERT_EQ(std::min(attribute & 7, (attribute >> 3) & 7), 0) << std::hex << int{attribute};
    ASSERT_EQ(std::max(attribute & 7, (attribute >> 3) & 7), 7) << std::hex << int{attribute};
    const int ink = inkPixelsOfCell(dithered, 4, 4);
    const int white = (attribute & 7) == 7 ? ink : 64 - ink;
    const double light = white / 64.0 * ((attribute & 0x40) != 0 ? 1.0 : 0.527);
    EXPECT_NEAR(light, 0.25, 0.03) << white;
}

struct DitherCase {
    const char* name;
    Dither dither;
};

class Dithering : public ::testing::TestWithParam<DitherCase> { };

TEST_P(Dithering, MixesTheCellsTwoColoursForAFlatColourBetweenThem)
{
    // Linear light halfway between black and normal blue.
    const RgbImage picture = filledPicture(256, 192, {0, 0, 0x8D});

    const ScreenImage image = converted(picture, {.dither = GetParam().dither});

    const std::uint8_t attribute = image.attributes[9 * 32 + 12];
    EXPECT_TRUE(attribute == 0x01 || attribute == 0x08) << std::hex << int{attribute};
    const int ink = inkPixelsOfCell(image, 12, 9);
    const int blue = (attribute & 7) == 1 ? ink : 64 - ink;
    EXPECT_GE(blue, 26);
    EXPECT_LE(blue, 38);
}

INSTANTIATE_TEST_SUITE_P(Modes, Dithering,
                         ::testing::Values(DitherCase{"Ordered", Dither::Ordered},
                                           DitherCase{"Diffusion", Dither::Diffusion}),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST(Dithering, NoneGivesEachCellOneFlatColourForAFlatPicture)
{
    const ScreenImage image = converted(filledPicture(256, 192, {0, 0, 0x8D}));

    for (int cell = 0; cell < 768; cell += 37)
        EXPECT_EQ(inkPixelsOfCell(image, cell % 32, cell / 32), 0);
}

}  // namespace

namespace {

// The picture inside a border of one colour, as an emulator's window shows the screen.
RgbImage bordered(const RgbImage& inside, int width, int height, int left, int top, Rgb border)
{
    RgbImage picture = filledPicture(width, height, border);
    for (int y = 0; y < inside.height; ++y)
        for (int x = 0; x < inside.width; ++x) {
            const RgbColour c = inside.at(x, y);
            setPixel(picture, left + x, top + y, {c.red, c.green, c.blue});
        }
    return picture;
}

TEST(EmulatorScreenshots, AUniformBorderAroundAScreenIsCroppedAndReadExactly)
{
    const struct {
        int width;
        int height;
        int scale;
    } windows[] = {{320, 240, 1}, {352, 296, 1}, {320, 256, 1}, {384, 288, 1},
                   {640, 480, 2}, {768, 576, 2}, {960, 720, 3}};
    for (const auto& w : windows) {
        const RgbImage screen = drawn(sampleScreen(), 0xC0, w.scale);
        const RgbImage picture = bordered(screen, w.width, w.height, (w.width - screen.width) / 2,
                                          (w.height - screen.height) / 2, levelColour(1, 0xC0));
        const ScreenImage image = converted(picture);
        EXPECT_EQ(byteDifference(drawn(image, 0xC0, w.scale).pixels, screen.pixels), "")
            << w.width << "x" << w.height;
    }
}

TEST(EmulatorScreenshots, ACropOffsetNamesTheScreensPlaceOutright)
{
    const RgbImage screen = drawn(sampleScreen(), 0xC0, 1);
    const RgbImage picture = bordered(screen, 300, 220, 10, 20, levelColour(2, 0xC0));
    QuantiseOptions options;
    options.crop = CropOffset{10, 20};
    EXPECT_EQ(byteDifference(drawn(converted(picture, options), 0xC0, 1).pixels, screen.pixels),
              "");

    ScreenImage image;
    std::string reason;
    options.crop = CropOffset{50, 20};
    EXPECT_FALSE(imageToScreen(picture, options, image, reason));
    EXPECT_EQ(reason, "no 256x192 area at 50,20 of the 300x220 picture");
}

TEST(EmulatorScreenshots, WithoutALegalScreenInsideThePictureIsFittedAsBefore)
{
    // A third colour in one cell of the inside: not a screen, so the whole is fitted.
    RgbImage screen = drawn(sampleScreen(), 0xC0, 1);
    setPixel(screen, 3, 3, {0x12, 0x34, 0x56});
    const RgbImage picture = bordered(screen, 320, 240, 32, 24, levelColour(1, 0xC0));
    QuantiseOptions options;
    const ScreenImage image = converted(picture, options);
    EXPECT_EQ(image, quantiseScreen(fitToScreen(picture), options));
}

}  // namespace

#include "codecs/colour_space.h"

namespace {

TEST(ColourDistances, Ciede2000GivesSharmaWuAndDalalsFigures)
{
    const struct {
        LabColour p;
        LabColour q;
        double difference;
    } pairs[] = {
        {{50, 2.6772f, -79.7751f}, {50, 0, -82.7485f}, 2.0425},
        {{50, 0, 0}, {50, -1, 2}, 2.3669},
        {{50, 2.5f, 0}, {73, 25, -18}, 27.1492},
        {{60.2574f, -34.0099f, 36.2677f}, {60.4626f, -34.1751f, 39.4387f}, 1.2644},
        {{2.0776f, 0.0795f, -1.1350f}, {0.9033f, -0.0636f, -0.5514f}, 0.9082},
    };
    for (const auto& pair : pairs)
        EXPECT_NEAR(ciede2000(pair.p, pair.q), pair.difference, 1e-3);
}

}  // namespace

namespace {

// White paper with a blob of a darker red in every cell, a different share of it in each:
// cells a quarter white or more must all show bright white, not grey beside white.
TEST(FlatAreas, AWhiteBackgroundStaysBrightWhiteInEveryCell)
{
    RgbImage picture = filledPicture(256, 192, {0xFF, 0xFF, 0xFF});
    for (int row = 0; row < 24; ++row)
        for (int column = 0; column < 32; ++column) {
            const int blob = 40 + (row * 32 + column) % 9;  // 40..48 of the 64 pixels
            for (int i = 0; i < blob; ++i)
                setPixel(picture, column * 8 + i % 8, row * 8 + i / 8, {0xC8, 0x30, 0x30});
        }
    for (Dither dither : {Dither::None, Dither::Ordered, Dither::Diffusion}) {
        QuantiseOptions options;
        options.dither = dither;
        const ScreenImage image = converted(picture, options);
        int grey = 0;
        for (std::uint8_t attribute : image.attributes) {
            const bool showsWhite = (attribute & 7) == 7 || ((attribute >> 3) & 7) == 7;
            grey += (attribute & 0x40) == 0 || !showsWhite ? 1 : 0;
        }
        EXPECT_EQ(grey, 0) << static_cast<int>(dither);
    }
}

}  // namespace

namespace {

// The colour numbers (0..7) of a cell's ink and paper, the lower first.
std::pair<int, int> cellColours(const ScreenImage& image, int column, int row)
{
    const std::uint8_t attribute = image.attributes[row * 32 + column];
    const int ink = attribute & 7;
    const int paper = (attribute >> 3) & 7;
    return {std::min(ink, paper), std::max(ink, paper)};
}

struct MixtureCase {
    const char* name;
    Dither dither;
};

class PerceptualPairs : public ::testing::TestWithParam<MixtureCase> { };

TEST_P(PerceptualPairs, AFlatBrownMixesNeighbouringColoursNotRedAndCyan)
{
    const ScreenImage image =
        converted(filledPicture(256, 192, {0x8B, 0x5A, 0x2B}), {.dither = GetParam().dither});

    // Brown lies between red, yellow and black: no cell may use cyan, blue or white, whose
    // fringes the eye sees.
    for (int cell = 0; cell < 768; cell += 13) {
        const auto [low, high] = cellColours(image, cell % 32, cell / 32);
        for (int colour : {low, high})
            EXPECT_TRUE(colour == 0 || colour == 2 || colour == 4 || colour == 6)
                << cell << ": " << low << "+" << high;
    }
}

TEST_P(PerceptualPairs, ADuskSkyMixesBlackWithBlueOrMagentaNotWhite)
{
    // A dark greyish blue, #202038 at the top to #484060 at the bottom.
    RgbImage sky{256, 192, {}};
    for (int y = 0; y < 192; ++y) {
        const auto level = [y](int top, int bottom) {
            return static_cast<std::uint8_t>(top + (bottom - top) * y / 191);
        };
        const Rgb colour = {level(0x20, 0x48), level(0x20, 0x40), level(0x38, 0x60)};
        for (int x = 0; x < 256; ++x)
            sky.pixels.insert(sky.pixels.end(), colour.begin(), colour.end());
    }
    const ScreenImage image = converted(sky, {.dither = GetParam().dither});

    // Black and white dithered read as salt and pepper, not as a colour.
    for (int row = 0; row < 24; ++row)
        for (int column = 0; column < 32; ++column) {
            const int ink = inkPixelsOfCell(image, column, row);
            EXPECT_FALSE(cellColours(image, column, row) == std::make_pair(0, 7) && ink > 0 &&
                         ink < 64)
                << column << "," << row;
        }
}

INSTANTIATE_TEST_SUITE_P(Modes, PerceptualPairs,
                         ::testing::Values(MixtureCase{"Ordered", Dither::Ordered},
                                           MixtureCase{"Diffusion", Dither::Diffusion}),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

}  // namespace

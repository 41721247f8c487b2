// SPDX-License-Identifier: GPL-2.0-or-later
// The Spectrum palettes and drawing a screen with one of them.
#include "codecs/spectrum_palette.h"

#include "display/colour_mapping.h"
#include "platform/framebuffer.h"

namespace {

// Makes colour tables for the Spectrum's eight colours in normal and bright, and draws a
// ScreenImage with one of them. levelPalette computes its entries from one brightness level, while
// displayPalette takes them from the display's own table. Both store through paletteIndex, and
// renderScreen reads through it too, so colour and brightness must be combined the same way on
// both sides.
constexpr std::uint8_t BrightLevel = 0xFF;

// Black stays black when bright, in every palette.
SpectrumPalette levelPalette(std::uint8_t normalLevel)
{
    SpectrumPalette palette{};
    for (int bright = 0; bright < 2; ++bright) {
        // Only the normal level differs between these palettes. With 0xC0, colour 6 (red and
        // green) becomes C0 C0 00, and its bright form FF FF 00.
        const std::uint8_t level = bright != 0 ? BrightLevel : normalLevel;
        for (int colour = 0; colour < 8; ++colour) {
            // Spectrum colour bits: 0 blue, 1 red, 2 green.
            palette[paletteIndex(colour, bright)] = {
                static_cast<std::uint8_t>((colour & 2) != 0 ? level : 0),
                static_cast<std::uint8_t>((colour & 4) != 0 ? level : 0),
                static_cast<std::uint8_t>((colour & 1) != 0 ? level : 0)};
        }
    }
    return palette;
}

SpectrumPalette displayPalette()
{
    SpectrumPalette palette{};
    for (int bright = 0; bright < 2; ++bright) {
        for (int colour = 0; colour < 8; ++colour) {
            const std::uint32_t rgb =
                PaletteRgb[static_cast<std::size_t>(displayColour(colour, bright))];
            // Red sits in bits 16 to 23, green in 8 to 15 and blue in 0 to 7; each cast keeps the
            // low eight bits, so 0xAA5500 splits into AA, 55 and 00.
            palette[paletteIndex(colour, bright)] = {static_cast<std::uint8_t>(rgb >> 16),
                                                     static_cast<std::uint8_t>(rgb >> 8),
                                                     static_cast<std::uint8_t>(rgb)};
        }
    }
    return palette;
}

}  // namespace

const SpectrumPalette& fusePalette()
{
    // Built on the first call and kept for the whole run, so the returned reference stays valid.
    static const SpectrumPalette palette = levelPalette(0xC0);
    return palette;
}

const SpectrumPalette& vgaPalette()
{
    static const SpectrumPalette palette = displayPalette();
    return palette;
}

std::span<const SpectrumPalette> knownPalettes()
{
    // Static because the returned span only points at the array. The first and last entries equal
    // fusePalette and vgaPalette.
    static const std::array<SpectrumPalette, 5> palettes = {levelPalette(0xC0), levelPalette(0xCD),
                                                            levelPalette(0xD7), levelPalette(0xBF),
                                                            displayPalette()};
    return palettes;
}

// Each Spectrum pixel becomes a square of scale by scale pixels, with no blending. scale must be
// at least 1, since it is also a divisor; 2 gives 512 by 384 pixels.
RgbImage renderScreen(const ScreenImage& image, const SpectrumPalette& palette, int scale)
{
    RgbImage picture;
    picture.width = ScreenPixelWidth * scale;
    picture.height = ScreenPixelHeight * scale;
    picture.pixels.resize(static_cast<std::size_t>(picture.width) * picture.height * 3);
    // Runs on without a reset because the loops visit pixels in the order they are stored.
    std::size_t out = 0;
    for (int y = 0; y < picture.height; ++y) {
        const int row = y / scale;
        for (int x = 0; x < picture.width; ++x) {
            const int spectrumX = x / scale;
            // The column is divided down to a character cell, but the line is passed whole.
            const AttributeColours colours = attributeColoursAt(image, spectrumX / CellWidth, row);
            const int colour = colours.of(pixelSet(image, {spectrumX, row}));
            const RgbColour rgb = palette[paletteIndex(colour, colours.bright)];
            picture.pixels[out++] = rgb.red;
            picture.pixels[out++] = rgb.green;
            picture.pixels[out++] = rgb.blue;
        }
    }
    return picture;
}

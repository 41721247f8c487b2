// SPDX-License-Identifier: GPL-2.0-or-later
// From a picture to a screen: the exact reading of a picture of a screen, and otherwise the
// search for each cell's ink, paper and bright under a perceptual distance.
#pragma once

#include "codecs/rgb_image.h"
#include "model/screen_image.h"

#include <optional>
#include <string>
#include <vector>

enum class Dither { None, Ordered, Diffusion };
enum class BrightChoice { Auto, On, Off };
// Which half of the palette wins a cell when the two come close.
enum class BrightPreference { None, Dark, Bright };

// Where a screen's picture lies within a larger one (an emulator's border around it).
struct CropOffset {
    int x = 0;
    int y = 0;
};

// The error the search weighs a dithered cell by: CIE76 distances squared between the
// picture and the screen after a 3x3 box blur within the cell, which stands for the eye's
// averaging, plus this share of the distances pixel for pixel. Measured over the quality
// pictures (scripts/quality.sh --sweep): 0.1 to 0.3 come out equal within 0.3%, and below
// 0.2 a flat colour between two of the palette is still dithered.
inline constexpr float PixelErrorWeight = 0.1f;

struct QuantiseOptions {
    Dither dither = Dither::None;
    BrightChoice bright = BrightChoice::Auto;
    BrightPreference prefer = BrightPreference::None;
    bool exactOnly = false;
    // Reading: a picture whose data ends early is converted as far as it goes.
    bool partial = false;
    // The picture's part from this offset, 256x192 times the largest whole factor that fits.
    std::optional<CropOffset> crop = std::nullopt;
    // What a dithered cell's pixel error counts beside its blurred appearance's.
    float pixelErrorWeight = PixelErrorWeight;
};

// True when the picture is 256x192 times a whole factor, made of factor x factor blocks,
// and every cell holds at most two colours of one known palette that one attribute can
// give (the bright choice allowing); the screen then draws the same picture. Otherwise
// false, with the cells that break the rule (none when the size alone rules it out).
bool exactScreen(const RgbImage& picture, BrightChoice bright, ScreenImage& image,
                 std::vector<CellPosition>& brokenCells);

// Each cell's ink, paper and bright by exhaustive search for the least error against the
// 256x192 picture, drawn in the Fuse palette; with dithering, for the dithered result.
ScreenImage quantiseScreen(const LinearImage& fitted, const QuantiseOptions& options);

// The part of a picture at `offset`, 256x192 times the largest whole factor that fits; an
// empty picture when not even 256x192 fits.
RgbImage cropScreenArea(const RgbImage& picture, CropOffset offset);

// An emulator's screenshot: a uniform border around a centred 256x192 area (times a whole
// factor) that is an exact screen. False when the picture is none.
bool screenInBorder(const RgbImage& picture, BrightChoice bright, ScreenImage& image);

// The exact reading where it applies (the picture alone, or inside an emulator's border),
// else the search on the picture fitted to the screen. The crop option names the screen's
// place outright. False with exactOnly and a picture that is not exact, or with a crop
// that does not fit, with the reason.
bool imageToScreen(const RgbImage& picture, const QuantiseOptions& options, ScreenImage& image,
                   std::string& reason);

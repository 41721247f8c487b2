// SPDX-License-Identifier: GPL-2.0-or-later
// The cells' look beyond the standard one: the Spectrum's own colours in the screen view,
// the zoom view and the colour columns, FLASH swapped, the grid, and the brush's markers.
#include "display/cell_rendering.h"
#include "display/colour_columns.h"
#include "display/screen_look.h"

#include "model/screen_image.h"
#include "platform/framebuffer.h"
#include "platform/graphics_surface.h"
#include "platform/scripted/scripted_backend.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

int pixel(int x, int y)
{
    return framebuffer().pixels[y][x];
}

ScreenLook look(void (*set)(ScreenLook&))
{
    ScreenLook changed;
    set(changed);
    return changed;
}

class ScreenLookTest : public testing::Test {
protected:
    void SetUp() override
    {
        scripted::reset();
        setVideoMode(VideoModeGraphics);
        blankScreenImage(*image);
        // Cell (2, 1): a set pixel top left on bright yellow paper with red ink, flashing.
        image->attributes[cellAttributeIndex(2, 1)] = 0xF2;
        image->bitmap[cellLineIndex(2, 1, 0)] = 0x80;
    }
    void TearDown() override { setScreenLook({}); }

    std::unique_ptr<ScreenImage> image = std::make_unique<ScreenImage>();
};

TEST_F(ScreenLookTest, SpectrumColoursUseTheFurtherIndexesInTheViewsAndSwatches)
{
    setScreenLook(look([](ScreenLook& l) { l.spectrumColours = true; }));
    drawCell(*image, 2, 1, CellDrawMode::Colour);
    drawCell(*image, 2, 1, CellDrawMode::Zoom);

    // Bright red is PC 12, bright yellow PC 14: in the Spectrum's levels 28 and 30.
    EXPECT_EQ(pixel(32, 32), 28);
    EXPECT_EQ(pixel(34, 32), 30);
    EXPECT_EQ(pixel(512, 16), 28);
    EXPECT_EQ(pixel(639, 143), 30);
    // The bright swatches from blue down: 9, 12, ... as 25, 28, ...; black stays black.
    EXPECT_EQ(pixel(528, 160), 16);
    EXPECT_EQ(pixel(528, 176), 25);
    EXPECT_EQ(pixel(600, 272), 31);
    // The frames and markers keep the PC's yellow.
    EXPECT_EQ(pixel(527, 200), 14);
    EXPECT_EQ(pixel(591, 200), 14);

    setScreenLook({});
    drawCell(*image, 2, 1, CellDrawMode::Colour);
    EXPECT_EQ(pixel(32, 32), 12);
    EXPECT_EQ(pixel(34, 32), 14);
}

TEST_F(ScreenLookTest, ShownFlashSwapsInkAndPaperOfFlashingCellsOnly)
{
    image->attributes[cellAttributeIndex(3, 1)] = 0x72;  // the same without flash
    image->bitmap[cellLineIndex(3, 1, 0)] = 0x80;
    setScreenLook(look([](ScreenLook& l) { l.flashShown = l.flashSwapped = true; }));
    drawCell(*image, 2, 1, CellDrawMode::Colour);
    drawCell(*image, 3, 1, CellDrawMode::Colour);
    EXPECT_EQ(pixel(32, 32), 14);
    EXPECT_EQ(pixel(34, 32), 12);
    EXPECT_EQ(pixel(48, 32), 12);

    // Not shown, the phase changes nothing.
    setScreenLook(look([](ScreenLook& l) { l.flashSwapped = true; }));
    drawCell(*image, 2, 1, CellDrawMode::Colour);
    EXPECT_EQ(pixel(32, 32), 12);
}

TEST_F(ScreenLookTest, TheGridDotsLieBetweenCellsInBlackAndWhiteInTurn)
{
    setScreenLook(look([](ScreenLook& l) { l.grid = true; }));
    redrawScreenView(*image, CellDrawMode::Colour);
    // The top edge of cell (0, 1), y 32: dots at even x, black then white.
    EXPECT_EQ(pixel(0, 32), 0);
    EXPECT_EQ(pixel(1, 32), 7);  // the paper between the dots
    EXPECT_EQ(pixel(2, 32), 15);
    EXPECT_EQ(pixel(4, 32), 0);
    // The left edge of cell (1, 0), x 16.
    EXPECT_EQ(pixel(16, 16), 0);
    EXPECT_EQ(pixel(16, 18), 15);
    // No dots on the view's outer edges, nor inside a cell.
    EXPECT_EQ(pixel(0, 16), 7);
    EXPECT_EQ(pixel(6, 16), 7);
    EXPECT_EQ(pixel(8, 24), 7);
    // On a red cell both kinds of dot show.
    EXPECT_EQ(pixel(36, 16 + 16), 0);
    EXPECT_EQ(pixel(38, 16 + 16), 15);
}

TEST_F(ScreenLookTest, TheBrushColumnsMarkOnlyTheFieldsItDoesNotKeep)
{
    drawBrushColumns(Brush{3, std::nullopt, std::nullopt, std::nullopt});
    // The ink marker's tip at colour 3, none in the paper's zone at all.
    EXPECT_EQ(pixel(591, 168 + 48), 14);
    EXPECT_EQ(pixel(583, 160 + 48), 14);
    for (int y = 160; y <= 288; ++y) {
        for (int x = 519; x <= 526; ++x) {
            ASSERT_EQ(pixel(x, y), 0) << x << "," << y;
        }
    }
    // Not bright: blue is PC 1.
    EXPECT_EQ(pixel(528, 176), 1);
    drawBrushColumns(Brush{std::nullopt, 5, true, std::nullopt});
    EXPECT_EQ(pixel(528, 176), 9);
    EXPECT_EQ(pixel(519, 160 + 80), 14);
    for (int y = 160; y <= 288; ++y) {
        for (int x = 583; x <= 590; ++x) {
            ASSERT_EQ(pixel(x, y), 0) << x << "," << y;
        }
    }
}

}  // namespace

// SPDX-License-Identifier: GPL-2.0-or-later
// Tests that the click regions agree with what the display draws: every drawn area is
// reached by a click on it, no region reaches far past it, and no two regions share a
// pointer position.
#include "display/display_layout.h"

#include "app/commands.h"
#include "support/click_regions.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <span>

namespace {

// The areas as drawn, checked pixel by pixel in the drawing tests.
constexpr PixelBox ScreenViewArea{0, 16, 511, 399};
constexpr PixelBox ZoomViewArea{512, 16, 639, 143};
constexpr PixelBox TickerStrip{0, 427, 511, 461};
// "Tapix v1.3 - ZX Spectrum screen editor - (c) Kulem": 51 cells of 6 pixels from (3, 4).
constexpr PixelBox TitleText{3, 4, 3 + 51 * 6 - 1, 10};
constexpr PixelBox PaperSwatches{528, 160, 574, 287};
constexpr PixelBox InkSwatches{592, 160, 638, 287};
constexpr PixelBox PaperMarkerZone{519, 160, 526, 288};
constexpr PixelBox InkMarkerZone{583, 160, 590, 288};
// Both columns with their frames (y 159 and 288) and marker zones.
constexpr PixelBox ColourColumnsArea{519, 159, 639, 288};

TEST(DisplayLayout, TheViewsAreReachedWhereverTheyAreDrawnAndNowhereElse)
{
    EXPECT_TRUE(regionCovers(ScreenViewRegion, ScreenViewArea));
    EXPECT_TRUE(regionStaysOn(ScreenViewRegion, ScreenViewArea));
    EXPECT_TRUE(regionCovers(ZoomViewRegion, ZoomViewArea));
    EXPECT_TRUE(regionStaysOn(ZoomViewRegion, ZoomViewArea));
}

TEST(DisplayLayout, TheTitleAndTheTickerAreReachedWhereverTheyAreDrawn)
{
    EXPECT_TRUE(regionCovers(TitleRegion, TitleText));
    EXPECT_TRUE(regionCovers(TickerRegion, TickerStrip));
}

TEST(DisplayLayout, EverySwatchAndMarkerZoneIsReachedAndSplitBetweenTheColumns)
{
    // The frames' top and bottom rows fall in grid steps of their own, outside.
    for (const PixelBox& box : {PaperSwatches, InkSwatches}) {
        EXPECT_TRUE(regionCovers(ColourColumnsRegion, box));
    }
    EXPECT_TRUE(
        regionCovers(ColourColumnsRegion,
                     {PaperMarkerZone.left, PaperMarkerZone.top, PaperMarkerZone.right, 287}));
    EXPECT_TRUE(regionCovers(ColourColumnsRegion,
                             {InkMarkerZone.left, InkMarkerZone.top, InkMarkerZone.right, 287}));
    EXPECT_TRUE(regionStaysOn(ColourColumnsRegion, ColourColumnsArea));

    // A click on the paper column or its marker zone picks paper, on the ink column or
    // its marker zone ink.
    for (int x = PaperMarkerZone.left; x <= PaperSwatches.right; ++x) {
        EXPECT_LT(gridPosition(x), InkColumnLeft) << "x " << x;
    }
    for (int x = InkMarkerZone.left; x <= InkSwatches.right; ++x) {
        EXPECT_GE(gridPosition(x), InkColumnLeft) << "x " << x;
    }
}

// Over the whole tool table, so that no entry can be left out: a click of one button
// reaches one entry.
TEST(DisplayLayout, NoTwoClickRegionsShareAPointerPosition)
{
    const std::span<const ToolEntry> table = toolTable();
    std::size_t clicked = 0;
    for (std::size_t i = 0; i < table.size(); ++i) {
        clicked += table[i].button == PointerButton::Left && table[i].trigger != Trigger::Key;
        for (std::size_t j = i + 1; j < table.size(); ++j) {
            if (table[i].button == table[j].button) {
                EXPECT_TRUE(regionsApart(table[i].region, table[j].region))
                    << "entries " << i << " and " << j;
            }
        }
    }
    // The title, both views, the colour columns, the ticker and the five buttons.
    EXPECT_EQ(clicked, 10U);
}

}  // namespace

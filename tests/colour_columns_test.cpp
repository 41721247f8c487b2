// SPDX-License-Identifier: GPL-2.0-or-later
// Tests for the PAPER and INK colour columns: swatches, frames and markers.
#include "display/colour_columns.h"

#include "platform/framebuffer.h"
#include "platform/graphics_surface.h"
#include "platform/scripted/scripted_backend.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <set>
#include <utility>

namespace {

// Checks the PAPER and INK columns pixel by pixel after drawColourColumns, whose arguments are the
// brightness, the ink and the paper, in that order. Each column has a marker zone 8 pixels wide,
// then a yellow frame around eight stacked swatches. The fixture starts each test on a black
// surface, so stray drawing shows up as a pixel that is not 0. markerPixels builds the expected
// arrow independently, and expectMarkerZone compares a whole zone with it.
constexpr int PaperSwatchLeft = 528;
constexpr int InkSwatchLeft = 592;
// Added to the left edge and inclusive, so a swatch is 47 pixels wide: x 528 to 574 for PAPER and
// 592 to 638 for INK.
constexpr int SwatchRightOffset = 46;
constexpr int PaperMarkerLeft = 519;
constexpr int InkMarkerLeft = 583;
constexpr int ZoneWidth = 8;
constexpr int ColumnsTop = 159;
constexpr int ColumnsBottom = 288;
constexpr int Yellow = 14;

int pixel(int x, int y)
{
    return framebuffer().pixels[y][x];
}

// The pixels of a ">" marker whose tip lies on the frame line at zoneLeft + 8.
std::set<std::pair<int, int>> markerPixels(int zoneLeft, int colourNumber)
{
    std::set<std::pair<int, int>> pixels;
    const int top = 160 + 16 * colourNumber;
    // One arm runs down to the tip and the other back from it, and the set merges the tip they
    // share. Colour 7 starts at y 272, has its tip at y 280 and ends at y 288, the row of the
    // bottom frame line.
    for (int i = 0; i <= 8; ++i) {
        pixels.insert({zoneLeft + i, top + i});
        pixels.insert({zoneLeft + 8 - i, top + 8 + i});
    }
    return pixels;
}

class ColourColumnsTest : public testing::Test {
protected:
    void SetUp() override
    {
        scripted::reset();
        setVideoMode(18);
    }

    // Every pixel of the marker zone is yellow on the marker's line and black elsewhere.
    static void expectMarkerZone(int zoneLeft, int colourNumber)
    {
        const auto marker = markerPixels(zoneLeft, colourNumber);
        for (int y = 160; y <= ColumnsBottom; ++y) {
            // Stops one column short of the tip, which lies on the frame line and is yellow there
            // whichever colour is marked.
            for (int x = zoneLeft; x < zoneLeft + ZoneWidth; ++x) {
                const int expected = marker.count({x, y}) != 0 ? Yellow : 0;
                ASSERT_EQ(pixel(x, y), expected) << "(" << x << ", " << y << ")";
            }
        }
    }
};

struct BrightnessCase {
    int bright;
    std::array<int, 8> swatches;
};

TEST_F(ColourColumnsTest, SwatchesFollowTheBrightness)
{
    constexpr BrightnessCase Cases[] = {
        {0, {0, 1, 4, 5, 2, 3, 6, 7}},
        {1, {0, 9, 12, 13, 10, 11, 14, 15}},
    };
    // The bright columns are drawn over the normal ones without a reset, so each swatch must be
    // repainted in full. Black stays 0 in both cases, while the other colours gain 8.
    for (const BrightnessCase& c : Cases) {
        drawColourColumns(c.bright, 0, 7);
        for (int left : {PaperSwatchLeft, InkSwatchLeft}) {
            for (int j = 0; j < 8; ++j) {
                for (int y = 160 + 16 * j; y <= 175 + 16 * j; ++y) {
                    for (int x = left; x <= left + SwatchRightOffset; ++x) {
                        ASSERT_EQ(pixel(x, y), c.swatches[j])
                            << "bright " << c.bright << ", swatch " << j << " at (" << x << ", "
                            << y << ")";
                    }
                }
            }
        }
    }
}

TEST_F(ColourColumnsTest, FramesAreClosedYellowRectangles)
{
    drawColourColumns(1, 3, 5);

    for (int left : {PaperSwatchLeft - 1, InkSwatchLeft - 1}) {
        // The 47 swatch columns and the two side lines make 49 columns, so right is 575 for PAPER
        // and 639 for INK.
        const int right = left + 48;
        for (int x = left; x <= right; ++x) {
            EXPECT_EQ(pixel(x, ColumnsTop), Yellow) << "top edge x " << x;
            EXPECT_EQ(pixel(x, ColumnsBottom), Yellow) << "bottom edge x " << x;
        }
        for (int y = ColumnsTop; y <= ColumnsBottom; ++y) {
            EXPECT_EQ(pixel(left, y), Yellow) << "left edge y " << y;
            EXPECT_EQ(pixel(right, y), Yellow) << "right edge y " << y;
        }
    }
    // Nothing is drawn between the two columns or above them.
    for (int y = ColumnsTop; y <= ColumnsBottom; ++y) {
        EXPECT_EQ(pixel(576, y), 0) << "gap at y " << y;
    }
    EXPECT_EQ(pixel(519, ColumnsTop), 0);
    EXPECT_EQ(getColour(), Yellow);
}

TEST_F(ColourColumnsTest, StartUpMarkersPointAtWhitePaperAndBlackInk)
{
    drawColourColumns(0, 0, 7);

    expectMarkerZone(PaperMarkerLeft, 7);
    expectMarkerZone(InkMarkerLeft, 0);
    // The ends named for the start-up columns.
    EXPECT_EQ(pixel(519, 272), Yellow);
    // The tip is checked here because expectMarkerZone scans only x 519 to 526.
    EXPECT_EQ(pixel(527, 280), Yellow);
    EXPECT_EQ(pixel(519, 288), Yellow);
    EXPECT_EQ(pixel(583, 160), Yellow);
    EXPECT_EQ(pixel(591, 168), Yellow);
    EXPECT_EQ(pixel(583, 176), Yellow);
}

TEST_F(ColourColumnsTest, MovedMarkersLeaveNoTrace)
{
    drawColourColumns(0, 0, 7);
    // Sized for x 519 to 639 and y 159 to 288, both inclusive, so the array must grow if those
    // bounds do.
    std::array<std::array<std::uint8_t, 121>, 130> fresh{};
    for (int y = ColumnsTop; y <= ColumnsBottom; ++y) {
        for (int x = PaperMarkerLeft; x <= 639; ++x) {
            fresh[y - ColumnsTop][x - PaperMarkerLeft] = framebuffer().pixels[y][x];
        }
    }
    // Without this reset the pixels of the first drawing would still be there, and the comparison
    // could pass on them.
    scripted::reset();
    setVideoMode(18);

    // Puts both markers and the brightness somewhere else first, so that the next call has old
    // arrows and bright swatches to remove.
    drawColourColumns(1, 5, 2);
    drawColourColumns(0, 0, 7);

    for (int y = ColumnsTop; y <= ColumnsBottom; ++y) {
        for (int x = PaperMarkerLeft; x <= 639; ++x) {
            ASSERT_EQ(pixel(x, y), fresh[y - ColumnsTop][x - PaperMarkerLeft])
                << "(" << x << ", " << y << ")";
        }
    }
    expectMarkerZone(PaperMarkerLeft, 7);
    expectMarkerZone(InkMarkerLeft, 0);
}

TEST_F(ColourColumnsTest, MarkersReachTheirLastRow)
{
    // Swaps the start-up positions, so between the two tests each marker is seen at both ends of
    // its column.
    drawColourColumns(0, 7, 0);

    expectMarkerZone(PaperMarkerLeft, 0);
    expectMarkerZone(InkMarkerLeft, 7);
}

}  // namespace

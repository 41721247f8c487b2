// SPDX-License-Identifier: GPL-2.0-or-later
// Inputs the fuzz targets once broke the program with, each kept as a case of its own.
#include "display/text.h"
#include "platform/framebuffer.h"
#include "platform/graphics_surface.h"
#include "platform/scripted/scripted_backend.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

namespace {

constexpr std::uint8_t Background = 5;
constexpr int TextColour = 7;

// A graphics screen filled with one colour, so that any pixel drawn shows.
class FuzzRegression : public testing::Test {
protected:
    void SetUp() override
    {
        scripted::reset();
        setVideoMode(VideoModeGraphics);
        for (auto& row : framebuffer().pixels) {
            row.fill(Background);
        }
        setColour(TextColour);
    }

    static bool screenUntouched()
    {
        for (const auto& row : framebuffer().pixels) {
            for (const std::uint8_t pixel : row) {
                if (pixel != Background) {
                    return false;
                }
            }
        }
        return true;
    }
};

// The far corner of a cell that starts this close to INT_MAX lies beyond the int range;
// the cell is wholly off the screen and must clear nothing.
TEST_F(FuzzRegression, TextStartingNearTheLargestXDrawsNothing)
{
    const int result = drawText(INT_MAX - 3, 0, "AB", 64);

    EXPECT_EQ(result, 0);
    EXPECT_TRUE(screenUntouched());
}

TEST_F(FuzzRegression, TextStartingNearTheLargestYDrawsNothing)
{
    const int result = drawText(0, INT_MAX - 255, "A", 64);

    EXPECT_EQ(result, 1);
    EXPECT_TRUE(screenUntouched());
}

}  // namespace

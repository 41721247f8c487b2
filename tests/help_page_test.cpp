// SPDX-License-Identifier: GPL-2.0-or-later
// The help page: every key and tool named, and drawn over the screen view only.
#include "display/help_page.h"

#include "display/display_layout.h"
#include "platform/framebuffer.h"
#include "platform/graphics_surface.h"
#include "platform/scripted/scripted_backend.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks the help page in two ways: its lines of text must mention each key and tool, and drawing
// it must stay inside the screen view. The first test searches the lines without drawing; the
// second sets up a graphics screen and inspects the framebuffer.
bool listed(const std::string& word)
{
    for (const std::string_view line : helpPageLines()) {
        if (line.find(word) != std::string_view::npos) {
            return true;
        }
    }
    return false;
}

TEST(HelpPage, NamesEveryKeyAndTool)
{
    // The space after F1 to F9 keeps "F1 " from being found in "F10" or "F12".
    for (const char* word :
         {"F1 ",    "F2 ",    "F3 ",    "F4 ",          "F5 ",     "F6 ",       "F7 ",
          "F8 ",    "F9 ",    "F10",    "F11",          "F12",     "Shift+F12", "Cursor keys",
          "Select", "Pen",    "Line",   "Box",          "Ellipse", "Fill",      "Text",
          "Paint",  "BRIGHT", "INVERT", "COPY",         "PASTE",   "SAVE",      "Ctrl+Z",
          "Ctrl+Y", "ESC",    "Shift",  "right button", "ticker",  "dropped"}) {
        EXPECT_TRUE(listed(word)) << word;
    }
}

TEST(HelpPage, CoversTheScreenViewAndNothingElse)
{
    scripted::reset();
    setVideoMode(VideoModeGraphics);
    setColour(5);
    // A colour other than 0 everywhere makes any pixel changed outside the view stand out.
    drawRectangle(RectangleFilled, 0, 0, 639, 479);
    drawHelpPage();
    const auto& pixels = framebuffer().pixels;
    int text = 0;
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            const bool inView = x <= ScreenViewRight && y >= ScreenViewTop && y <= ScreenViewBottom;
            if (!inView) {
                // Stops at the first wrong pixel instead of reporting thousands.
                ASSERT_EQ(pixels[y][x], 5) << x << "," << y;
            } else if (pixels[y][x] != 0) {
                ++text;
            }
        }
    }
    EXPECT_GT(text, 1000);
}

}  // namespace

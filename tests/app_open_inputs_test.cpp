// SPDX-License-Identifier: GPL-2.0-or-later
// The editor started with a picture, a tape or a damaged picture instead of a .scr.
#include "support/command_run.h"
#include "support/program_runner.h"
#include "support/sample_screen.h"
#include "support/temporary_directory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class AppOpensInputs : public ::testing::Test {
protected:
    void SetUp() override { startFreshProcess(); }

    // The ScreenView's pixel for screen pixel (x, y), drawn at twice the size from y 16.
    static int shownAt(const std::vector<std::uint8_t>& frame, int x, int y)
    {
        return frame[static_cast<std::size_t>((16 + 2 * y) * 640 + 2 * x)];
    }

    std::vector<std::uint8_t> shownAfterStart(const std::string& file)
    {
        std::vector<std::uint8_t> shown;
        scripted::onPassEnd([&](int) { shown = framebufferPixels(); });
        EXPECT_EQ(runProgram({file}, {idle()}), 1);
        return shown;
    }

    TemporaryDirectory directory;
};

TEST_F(AppOpensInputs, APictureIsConvertedAndShown)
{
    // Blue paper everywhere, a red cell at (3, 2) in the picture.
    const std::string picture = directory.file("pic.png");
    ASSERT_EQ(runCommand({"convert", "-size", "256x192", "xc:#0000C0", "-fill", "#C00000", "-draw",
                          "rectangle 24,16 31,23", picture})
                  .status,
              0);

    const std::vector<std::uint8_t> shown = shownAfterStart(picture);

    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shownAt(shown, 0, 0), 1);    // PC blue
    EXPECT_EQ(shownAt(shown, 27, 19), 4);  // PC red
    EXPECT_EQ(shownAt(shown, 255, 191), 1);
}

TEST_F(AppOpensInputs, ATapeShowsItsScreen)
{
    const std::string screen = directory.file("pic.scr");
    ScreenImage image;
    image.attributes.fill(0x10);  // red paper
    writeWholeFile(screen, screenFileOf(image));
    const std::string tape = directory.file("pic.tap");
    ASSERT_EQ(runCommand({TAPIX_CONVERT, screen, tape}).status, 0);

    const std::vector<std::uint8_t> shown = shownAfterStart(tape);

    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shownAt(shown, 100, 100), 4);
}

TEST_F(AppOpensInputs, ADamagedPictureEndsStartUpWithStatusTwoAndItsLine)
{
    const std::string picture = directory.file("broken.png");
    writeWholeFile(picture, std::string("\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR\0\0\1\0\0\0\0\xC0", 24));

    EXPECT_EQ(runProgram({picture}), 2);
    EXPECT_EQ(
        scripted::errorLines(),
        (std::vector<std::string>{"tapix: cannot open '" + picture +
                                  "': not a readable image (its header is damaged or cut short)"}));
}

}  // namespace

// SPDX-License-Identifier: GPL-2.0-or-later
// The whole program driven through its real main loop on the scripted backend: each
// command by click and by key, the order of the tests in one pass, the ticker switch,
// and the numbered files with their failures.
#include "support/dotted_text.h"
#include "support/pointer_positions.h"
#include "support/program_runner.h"
#include "support/temporary_directory.h"

#include "app/tapix.h"
#include "model/screen_image.h"
#include "platform/framebuffer.h"

#include "support/posix_only.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#if TAPIX_POSIX_MACHINERY
#include <sys/stat.h>
#include <unistd.h>
#endif
#include <vector>

namespace {

constexpr int EscapeKey = 27;
constexpr int DownKeyScanCode = 80;  // the code of 'P'

// A pixel inside cell (0, 0) of the screen view that the selection frame does not touch.
constexpr int CellInsideX = 5, CellInsideY = 21;

std::uint8_t attribute(int column, int row)
{
    return programSession().screenImage->attributes[row * 32 + column];
}
std::uint8_t patternLine(int column, int row, int line)
{
    return programSession().screenImage->bitmap[row * 256 + line * 32 + column];
}

std::string blankScreenFile()
{
    return std::string(6144, '\0') + std::string(768, '\x38');
}

class AppDispatch : public ::testing::Test {
protected:
    void SetUp() override { startFreshProcess(); }

    // Plays the passes (ESC follows them) and keeps the framebuffer of each pass's end.
    int play(std::vector<scripted::Pass> passes)
    {
        scripted::onPassEnd([this](int pass) { frames[pass] = framebufferPixels(); });
        return runProgram({}, std::move(passes));
    }

    int shownAt(int pass, int x, int y) { return frames.at(pass)[y * ScreenWidth + x]; }

    std::vector<int> waitLengths() const
    {
        std::vector<int> lengths;
        for (const scripted::Wait& wait : scripted::waits()) {
            lengths.push_back(wait.milliseconds);
        }
        return lengths;
    }

    // The status line's 16 character cells at the end of the pass hold the text.
    testing::AssertionResult statusTextIs(int pass, const std::string& text)
    {
        const std::vector<std::uint8_t> now = framebufferPixels();
        framebuffer().pixels = {};
        for (int y = 0; y < ScreenHeight; ++y) {
            for (int x = 0; x < ScreenWidth; ++x) {
                framebuffer().pixels[y][x] = frames.at(pass)[y * ScreenWidth + x];
            }
        }
        testing::AssertionResult shown = dottedTextAt(539, 464, text.c_str(), 1, 7);
        for (int y = 0; y < ScreenHeight; ++y) {
            for (int x = 0; x < ScreenWidth; ++x) {
                framebuffer().pixels[y][x] = now[y * ScreenWidth + x];
            }
        }
        return shown;
    }

    TemporaryDirectory directory;
    CurrentDirectory inside{directory.path()};
    std::map<int, std::vector<std::uint8_t>> frames;
};

TEST_F(AppDispatch, ClickOnTheScreenViewSelectsTheCellWithoutAWait)
{
    play({leftAt(100, 50)});  // pointer (96, 48): cell (6, 2)

    EXPECT_TRUE(waitLengths().empty());
    // The frame of cell (6, 2): x 96..111, y 48..63, blue top-left, yellow bottom-left.
    EXPECT_EQ(shownAt(0, 96, 48), 1);
    EXPECT_EQ(shownAt(0, 96, 63), 14);
    // The zoom view now shows the cell (white paper), the hint is gone.
    for (int y = 16; y <= 143; ++y) {
        for (int x = 512; x <= 639; ++x) {
            ASSERT_EQ(shownAt(0, x, y), 7) << x << "," << y;
        }
    }
}

TEST_F(AppDispatch, SelectionFollowsThePointerWhileTheButtonIsHeld)
{
    play({leftAt(100, 50), leftAt(120, 50)});  // cells (6, 2) then (7, 2)

    EXPECT_EQ(shownAt(0, 96, 48), 1);
    EXPECT_EQ(shownAt(1, 96, 48), 7);   // the old frame is gone
    EXPECT_EQ(shownAt(1, 112, 48), 1);  // the new one stands
}

TEST_F(AppDispatch, LeftButtonInTheZoomViewSetsAPixelAndRightButtonClearsIt)
{
    // Pixel b = 3, k = 2 of cell (0, 0): zoom square x 560..575, y 48..63.
    play({leftAt(560, 48), rightAt(568, 56)});

    EXPECT_EQ(waitLengths(), (std::vector<int>{100, 100}));
    EXPECT_EQ(patternLine(0, 0, 2), 0x00);
    EXPECT_EQ(shownAt(0, 560, 48), 0);  // set: black ink in the zoom view
    EXPECT_EQ(shownAt(0, 6, 20), 0);    // and in the screen view
    EXPECT_EQ(shownAt(1, 560, 48), 7);  // cleared again: white paper
}

TEST_F(AppDispatch, BothButtonsOverTheZoomViewClearThenSetThePixel)
{
    play({{512, 16, LeftButton | RightButton, {}}});

    EXPECT_EQ(patternLine(0, 0, 0), 0x80);
    EXPECT_EQ(waitLengths(), (std::vector<int>{100, 100}));
}

TEST_F(AppDispatch, ColourColumnsSetPaperLeftOfInkAndInkRightOfIt)
{
    // Paper 2 (red) from the marker strip left of the PAPER column, ink 5 (cyan).
    play({leftAt(512, 160 + 2 * 16), leftAt(576, 160 + 5 * 16)});

    EXPECT_EQ(attribute(0, 0), 0x15);
    EXPECT_EQ(waitLengths(), (std::vector<int>{200, 200}));
    EXPECT_EQ(shownAt(0, CellInsideX, CellInsideY), 4);  // red paper on the display
    EXPECT_EQ(shownAt(1, 527, 200), 14);                 // the PAPER marker's tip at row 2
    EXPECT_EQ(shownAt(1, 591, 248), 14);                 // the INK marker's tip at row 5
}

struct ButtonCase {
    const char* name;
    scripted::Pass pass;
    int highlightX, highlightY;  // a pixel of the button's highlight outline
    std::function<void()> check;
};

class AppButtons : public AppDispatch, public ::testing::WithParamInterface<ButtonCase> { };

TEST_P(AppButtons, RunWithTheHighlightOnDuringTheirWait)
{
    const ButtonCase& button = GetParam();
    int highlightDuringWait = -1;
    scripted::onWait(
        [&](int) { highlightDuringWait = pixelAt(button.highlightX, button.highlightY); });

    play({button.pass});

    EXPECT_EQ(waitLengths(), (std::vector<int>{200}));
    EXPECT_EQ(highlightDuringWait, 15);
    EXPECT_EQ(shownAt(0, button.highlightX, button.highlightY), 0);
    button.check();
}

void expectBright()
{
    EXPECT_EQ(attribute(0, 0), 0x78);
}
void expectInverted()
{
    for (int line = 0; line < 8; ++line) {
        EXPECT_EQ(patternLine(0, 0, line), 0xFF);
    }
}
void expectPastedEmptyClipboard()
{
    EXPECT_EQ(attribute(0, 0), 0x00);
}
void expectCopied()
{
    EXPECT_EQ(programSession().cellClipboard.attribute, 0x38);
    EXPECT_EQ(attribute(0, 0), 0x38);
}
void expectSaved()
{
    EXPECT_EQ(readWholeFile("0001.scr"), blankScreenFile());
}

INSTANTIATE_TEST_SUITE_P(
    ClickAndKey, AppButtons,
    ::testing::Values(
        ButtonCase{"BrightClick", leftAt(BrightX, BrightY), 530, 298, expectBright},
        ButtonCase{"BrightKey", keyAt('b', HarmlessX, HarmlessY), 530, 298, expectBright},
        ButtonCase{"InvertClick", leftAt(InvertX, InvertY), 530, 330, expectInverted},
        ButtonCase{"InvertKey", keyAt('I', HarmlessX, HarmlessY), 530, 330, expectInverted},
        ButtonCase{"CopyClick", leftAt(CopyX, CopyY), 530, 362, expectCopied},
        ButtonCase{"CopyKey", keyAt('c', HarmlessX, HarmlessY), 530, 362, expectCopied},
        ButtonCase{"PasteClick", leftAt(PasteX, PasteY), 530, 394, expectPastedEmptyClipboard},
        ButtonCase{"PasteKey", keyAt('P', HarmlessX, HarmlessY), 530, 394,
                   expectPastedEmptyClipboard},
        ButtonCase{"SaveClick", leftAt(SaveX, SaveY), 530, 426, expectSaved},
        ButtonCase{"SaveKey", keyAt('s', HarmlessX, HarmlessY), 530, 426, expectSaved},
        ButtonCase{"AnyKeyOnTheButton", keyAt('Q', BrightX, BrightY), 530, 298, expectBright}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST_F(AppDispatch, CopyRedrawsNothing)
{
    play({idle(HarmlessX, HarmlessY), leftAt(CopyX, CopyY)});

    EXPECT_EQ(frames.at(0), frames.at(1));
}

TEST_F(AppDispatch, AKeyWithThePointerOnCopyRunsInvertThenCopyInOnePass)
{
    play({keyAt('I', CopyX, CopyY)});

    expectInverted();
    for (int line = 0; line < 8; ++line) {
        EXPECT_EQ(programSession().cellClipboard.pattern[line], 0xFF);
    }
    EXPECT_EQ(waitLengths(), (std::vector<int>{200, 200}));
    ASSERT_EQ(scripted::waits().size(), 2u);
    EXPECT_EQ(scripted::waits()[0].pass, scripted::waits()[1].pass);
}

TEST_F(AppDispatch, CopyThenPasteOnAnotherCellCopiesTheWholeCell)
{
    play({leftAt(512, 16), leftAt(512 + 16, 16 + 16), leftAt(600, 160 + 16),
          leftAt(BrightX, BrightY), leftAt(CopyX, CopyY), leftAt(40, 40), leftAt(PasteX, PasteY)});

    EXPECT_EQ(attribute(2, 1), attribute(0, 0));
    EXPECT_EQ(attribute(2, 1), 0x79);
    EXPECT_EQ(patternLine(2, 1, 0), 0x80);
    EXPECT_EQ(patternLine(2, 1, 1), 0x40);
}

TEST_F(AppDispatch, KeysOverTheViewsAndColumnsDoNothingThere)
{
    play({keyAt('Q', 100, 100), keyAt('Q', 520, 20), keyAt('Q', 600, 200), keyAt('Q', 520, 200)});

    EXPECT_TRUE(waitLengths().empty());
    EXPECT_EQ(attribute(0, 0), 0x38);
    EXPECT_EQ(patternLine(0, 0, 0), 0x00);
    int hintDots = 0;  // the hint still stands: nothing was zoomed
    for (int y = 80; y <= 86; ++y) {
        for (int x = 515; x <= 634; ++x) {
            hintDots += shownAt(3, x, y) == 15 ? 1 : 0;
        }
    }
    EXPECT_GT(hintDots, 0);
}

TEST_F(AppDispatch, AnExtendedKeyDoesNothing)
{
    play({keyAt(scripted::extendedKey(DownKeyScanCode), HarmlessX, HarmlessY),
          idle(HarmlessX, HarmlessY)});

    EXPECT_TRUE(waitLengths().empty());
    EXPECT_EQ(attribute(0, 0), 0x38);  // no paste of the empty clipboard
}

TEST_F(AppDispatch, EscapeEndsTheProgramWhileAButtonIsHeldOverAButton)
{
    EXPECT_EQ(play({{BrightX, BrightY, LeftButton, {EscapeKey}}}), 1);

    EXPECT_TRUE(waitLengths().empty());
    EXPECT_EQ(attribute(0, 0), 0x38);
}

TEST_F(AppDispatch, PointerPositionsBeyondTheScreenHitNothing)
{
    play({leftAt(3000, 1000), leftAt(640, 300), leftAt(300, 480)});

    EXPECT_TRUE(waitLengths().empty());
    EXPECT_EQ(attribute(0, 0), 0x38);
}

TEST_F(AppDispatch, ClicksLeftOfTheButtonsRunNothing)
{
    play({leftAt(520, 304)});

    EXPECT_TRUE(waitLengths().empty());
    EXPECT_EQ(attribute(0, 0), 0x38);
}

TEST_F(AppDispatch, PreviewShowsBlackAndWhiteDuringItsWaitThenColourWithoutAFrame)
{
    int cellDuringWait = -1;
    int waitsSayingBlackWhite = 0;
    scripted::onWait([&](int) {
        cellDuringWait = pixelAt(CellInsideX, CellInsideY);
        if (dottedTextAt(539, 464, "Temporarily B/W ", 1, 7)) {
            ++waitsSayingBlackWhite;
        }
    });

    play({leftAt(100, 50), keyAt('w', HarmlessX, HarmlessY), leftAt(TitleX, TitleY)});

    EXPECT_EQ(waitLengths(), (std::vector<int>{1000, 1000}));
    EXPECT_EQ(cellDuringWait, 15);                       // clear pixels white
    EXPECT_EQ(shownAt(2, CellInsideX, CellInsideY), 7);  // back in colour
    EXPECT_EQ(shownAt(0, 96, 48), 1);                    // framed before
    EXPECT_EQ(shownAt(1, 96, 48), 7);                    // no frame after
    EXPECT_EQ(waitsSayingBlackWhite, 2);
    EXPECT_TRUE(statusTextIs(2, "     Color      "));
}

TEST_F(AppDispatch, OutputFilesAreNumberedInOneSeries)
{
    play({keyAt('S', HarmlessX, HarmlessY), keyAt('z', HarmlessX, HarmlessY),
          keyAt('S', HarmlessX, HarmlessY)});

    EXPECT_EQ(readWholeFile("0001.scr"), blankScreenFile());
    EXPECT_EQ(readWholeFile("0002.spr").size(), 768u * 47u);
    EXPECT_EQ(readWholeFile("0003.scr"), blankScreenFile());
    EXPECT_EQ(waitLengths(), (std::vector<int>{200, 200, 200}));
    EXPECT_TRUE(statusTextIs(0, "0001.scr saved! "));
    EXPECT_TRUE(statusTextIs(1, "0002.spr saved! "));
    EXPECT_TRUE(statusTextIs(2, "0003.scr saved! "));
}

#if TAPIX_POSIX_MACHINERY
TEST_F(AppDispatch, FailedSavesSaySoWaitNotAndUseUpTheirNumbers)
{
    TemporaryDirectory later;
    std::string unwritable = directory.file("gone");
    ASSERT_EQ(mkdir(unwritable.c_str(), 0700), 0);
    ASSERT_EQ(chdir(unwritable.c_str()), 0);
    ASSERT_EQ(rmdir(unwritable.c_str()), 0);  // nothing can be created here now
    scripted::onPassEnd([&](int pass) {
        frames[pass] = framebufferPixels();
        if (pass == 1) {
            ASSERT_EQ(chdir(later.path().c_str()), 0);
        }
    });

    runProgram({},
               {keyAt('S', HarmlessX, HarmlessY), keyAt('Z', HarmlessX, HarmlessY),
                keyAt('S', HarmlessX, HarmlessY)});

    EXPECT_TRUE(statusTextIs(0, "0001.scr failed!"));
    EXPECT_TRUE(statusTextIs(1, "0002.spr failed!"));
    EXPECT_TRUE(statusTextIs(2, "0003.scr saved! "));
    EXPECT_EQ(
        scripted::errorLines(),
        (std::vector<std::string>{"tapix: cannot save '0001.scr': No such file or directory",
                                  "tapix: cannot save '0002.spr': No such file or directory"}));
    EXPECT_EQ(shownAt(0, 530, 426), 0);  // the highlight is off again
    EXPECT_EQ(waitLengths(), (std::vector<int>{200}));
    EXPECT_EQ(readWholeFile(later.file("0003.scr")), blankScreenFile());
}
#endif

TEST_F(AppDispatch, TheFirstClickOnTheTickerLeavesItStoppedAndTheSecondStartsIt)
{
    auto stripOf = [this](int pass) {
        std::vector<std::uint8_t> strip;
        for (int y = 427; y <= 461; ++y) {
            for (int x = 0; x <= 511; ++x) {
                strip.push_back(static_cast<std::uint8_t>(shownAt(pass, x, y)));
            }
        }
        return strip;
    };

    play({leftAt(TickerX, TickerY), idle(), idle(), leftAt(TickerX, 400), idle(), idle()});

    EXPECT_EQ(waitLengths(), (std::vector<int>{300, 300}));
    EXPECT_EQ(stripOf(0), stripOf(2));  // stopped: nothing moves
    EXPECT_NE(stripOf(4), stripOf(5));  // running: the strip scrolls
}

// A pass ends still exactly while the ticker is not running; then, without input, the next
// pass shows the same picture, so the window may wait for input instead of the next slot.
TEST_F(AppDispatch, PassesEndStillExactlyWhileTheTickerIsNotRunning)
{
    const std::vector<scripted::Pass> passes = {
        idle(),                    // waiting at the logo
        leftAt(TickerX, TickerY),  // the first click: stopped
        idle(),
        keyAt('Q', HarmlessX, HarmlessY),  // a key leaves a stopped ticker alone
        idle(),
        rightAt(HarmlessX, HarmlessY),
        idle(),
        leftAt(TickerX, 400),  // running
        idle(),
        idle(),
    };
    play(passes);

    const std::vector<bool> expected = {true, true, true,  true,  true,
                                        true, true, false, false, false};
    EXPECT_EQ(scripted::stillPasses(), expected);
    for (std::size_t pass = 0; pass + 1 < passes.size(); ++pass) {
        const scripted::Pass& next = passes[pass + 1];
        if (expected[pass] && next.buttons == 0 && next.keys.empty()) {
            EXPECT_EQ(frames.at(static_cast<int>(pass)), frames.at(static_cast<int>(pass) + 1))
                << "pass " << pass;
        }
    }
}

TEST_F(AppDispatch, AKeyAtTheLogoEndsEveryPassMoving)
{
    play({keyAt('Q', HarmlessX, HarmlessY), idle(), idle()});

    EXPECT_EQ(scripted::stillPasses(), (std::vector<bool>{false, false, false}));
}

TEST_F(AppDispatch, TheRightButtonAloneNeverStartsTheTicker)
{
    play({rightAt(100, 100), rightAt(100, 100), idle(), idle()});

    EXPECT_EQ(frames.at(1), frames.at(3));
}

TEST_F(AppDispatch, AnyKeyStartsTheTicker)
{
    play({keyAt('Q', HarmlessX, HarmlessY), idle(), idle()});

    EXPECT_NE(frames.at(1), frames.at(2));
}

}  // namespace

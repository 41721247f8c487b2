// SPDX-License-Identifier: GPL-2.0-or-later
// The drawing tools through the whole program on the scripted backend: each tool by its
// function key, its gesture as one undo step, Shift, cancelling, the brush and its kept
// fields, the looks of F10-F12, the help page, and the unsaved-work prompt.
#include "support/dotted_text.h"
#include "support/program_runner.h"
#include "support/temporary_directory.h"

#include "app/tapix.h"
#include "model/screen_image.h"
#include "platform/framebuffer.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int EscapeKey = 27;
constexpr int UndoKey = 26;
constexpr int RedoKey = 25;
constexpr int Backspace = 8;
constexpr int Enter = 13;
constexpr int StatusX = 539, StatusY = 464, StatusGrey = 7;
// A pointer place where keys run no button and clicks do nothing.
constexpr int HarmlessX = 520, HarmlessY = 300;

int functionKey(int number)
{
    constexpr int F1 = 59;
    constexpr int F11 = 133;
    return scripted::extendedKey(number <= 10 ? F1 + number - 1 : F11 + number - 11);
}
constexpr int ShiftF12 = scripted::extendedKey(136);
constexpr int CursorRight = scripted::extendedKey(77);
constexpr int CursorDown = scripted::extendedKey(80);

// Passes with the pointer on Spectrum pixel (x, y) of the screen view.
scripted::Pass at(int x, int y, std::uint16_t buttons = 0, bool shift = false)
{
    scripted::Pass pass{2 * x, 16 + 2 * y, buttons, {}};
    pass.shift = shift;
    return pass;
}
scripted::Pass key(int code)
{
    return keyAt(code, HarmlessX, HarmlessY);
}
scripted::Pass harmless()
{
    return idle(HarmlessX, HarmlessY);
}

bool pixel(const ScreenImage& image, int x, int y)
{
    return (image.bitmap[static_cast<std::size_t>(y * 32 + x / 8)] & (0x80 >> (x % 8))) != 0;
}
std::uint8_t attribute(int column, int row)
{
    return programSession().screenImage->attributes[static_cast<std::size_t>(row * 32 + column)];
}
int setPixelCount(const ScreenImage& image)
{
    int count = 0;
    for (int y = 0; y < 192; ++y) {
        for (int x = 0; x < 256; ++x) {
            count += pixel(image, x, y);
        }
    }
    return count;
}

testing::AssertionResult statusReads(const std::vector<std::uint8_t>& frame,
                                     const std::string& text)
{
    // The frame's status line, drawn back into the framebuffer for the dotted reader.
    for (int y = StatusY; y < StatusY + 7; ++y) {
        for (int x = StatusX; x < 640; ++x) {
            framebuffer().pixels[y][x] = frame[static_cast<std::size_t>(y * 640 + x)];
        }
    }
    return dottedTextAt(StatusX, StatusY, (text + std::string(16 - text.size(), ' ')).c_str(), 1,
                        StatusGrey);
}

class AppTools : public ::testing::Test {
protected:
    void SetUp() override { startFreshProcess(); }

    // Plays the passes (ESC follows) and keeps each pass's image and framebuffer.
    int play(std::vector<scripted::Pass> passes, std::vector<std::string> arguments = {})
    {
        scripted::onPassEnd([this](int pass) {
            images[pass] = *programSession().screenImage;
            frames[pass] = framebufferPixels();
        });
        const int status = runProgram(arguments, std::move(passes));
        scripted::onPassEnd(nullptr);
        return status;
    }
    int shown(int pass, int x, int y) const
    {
        return frames.at(pass)[static_cast<std::size_t>(y * 640 + x)];
    }

    TemporaryDirectory directory;
    CurrentDirectory inside{directory.path()};
    std::map<int, ScreenImage> images;
    std::map<int, std::vector<std::uint8_t>> frames;
};

TEST_F(AppTools, APenStrokeLeavesNoGapsAndIsOneStepUndoneAndRedone)
{
    // A fast stroke: the pointer jumps 30 pixels in one pass.
    play({key(functionKey(3)), at(10, 10, LeftButton), at(40, 20, LeftButton), at(40, 20),
          key(UndoKey), key(RedoKey)});

    EXPECT_TRUE(statusReads(frames.at(0), "Pen"));
    const ScreenImage& drawn = images.at(3);
    EXPECT_EQ(setPixelCount(drawn), 31);
    EXPECT_TRUE(pixel(drawn, 10, 10) && pixel(drawn, 40, 20) && pixel(drawn, 25, 15));
    EXPECT_EQ(setPixelCount(images.at(4)), 0);
    EXPECT_TRUE(statusReads(frames.at(4), "Pen undone!"));
    EXPECT_EQ(images.at(5), drawn);
    EXPECT_TRUE(statusReads(frames.at(5), "Pen redone!"));
    // The screen view shows the pixel as a 2x2 block, black on white paper.
    EXPECT_EQ(shown(3, 20, 36), 0);
    EXPECT_EQ(shown(3, 20, 38), 7);
}

TEST_F(AppTools, TheRightButtonClearsAndTheSelectedCellFollowsThePointer)
{
    play({key(functionKey(7)), at(100, 100, LeftButton), at(100, 100), key(functionKey(3)),
          at(50, 50, RightButton), at(60, 50, RightButton), at(60, 50)});

    EXPECT_EQ(setPixelCount(images.at(2)), 256 * 192);
    const ScreenImage& erased = images.at(6);
    EXPECT_FALSE(pixel(erased, 50, 50));
    EXPECT_FALSE(pixel(erased, 55, 50));
    EXPECT_TRUE(pixel(erased, 50, 51));
    // The cell under the pointer, (7, 6), wears the selection frame: its top-left corner blue.
    EXPECT_EQ(shown(5, 7 * 16, 16 + 6 * 16), 1);
}

TEST_F(AppTools, ALineIsPreviewedWhileHeldAndDrawnAtTheRelease)
{
    play({key(functionKey(4)), at(0, 0, LeftButton), at(5, 2, LeftButton), at(5, 2), key(UndoKey)});

    // While held the image has nothing, the screen view shows the line.
    EXPECT_EQ(setPixelCount(images.at(2)), 0);
    EXPECT_EQ(shown(2, 2 * 2, 16 + 2 * 1), 0);
    const ScreenImage& line = images.at(3);
    for (const auto& [x, y] :
         std::vector<std::pair<int, int>>{{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}}) {
        EXPECT_TRUE(pixel(line, x, y)) << x << "," << y;
    }
    EXPECT_EQ(setPixelCount(line), 6);
    EXPECT_TRUE(statusReads(frames.at(4), "Line undone!"));
}

TEST_F(AppTools, APreviewShowsTheColoursTheCellsWouldTakeAndTheImageKeepsItsOwn)
{
    // The brush's paper red; a box held from cell (2, 2) to cell (4, 2).
    play({key(functionKey(9)), leftAt(540, 160 + 16 * 2 + 4), harmless(), key(functionKey(5)),
          at(16, 16, LeftButton), at(39, 23, LeftButton), at(39, 23)});

    // While held: cell (3, 2)'s paper shows red (PC 4) at (3 * 16 + 6, 16 + 2 * 16 + 6);
    // the image still has white paper there.
    EXPECT_EQ(shown(5, 54, 54), 4);
    EXPECT_EQ(images.at(5).attributes[2 * 32 + 3], 0x38);
    EXPECT_EQ(images.at(6).attributes[2 * 32 + 3], 0x10);
}

TEST_F(AppTools, TheOtherButtonCancelsAShapeAndLeavesTheScreenAsItWas)
{
    play({key(functionKey(4)), at(0, 0, LeftButton), at(30, 30, LeftButton),
          at(30, 30, LeftButton | RightButton), at(40, 40, RightButton), at(40, 40), harmless(),
          key(UndoKey)});

    EXPECT_EQ(setPixelCount(*programSession().screenImage), 0);
    // The preview's pixel (15, 15) shown while held, then paper again.
    EXPECT_EQ(shown(2, 30, 46), 0);
    EXPECT_EQ(shown(5, 30, 46), 7);
    EXPECT_TRUE(statusReads(frames.at(7), "Nothing to undo"));
}

TEST_F(AppTools, ShiftHeldAtTheReleaseFillsBoxesAndEllipses)
{
    play({key(functionKey(5)), at(10, 10, LeftButton), at(19, 14, LeftButton), at(19, 14, 0, true),
          at(30, 10, LeftButton), at(39, 14, LeftButton), at(39, 14), key(functionKey(6)),
          at(50, 10, LeftButton), at(59, 14, LeftButton), at(59, 14, 0, true),
          at(70, 10, LeftButton), at(79, 14, LeftButton), at(79, 14), key(UndoKey)});

    const ScreenImage& image = images.at(13);
    int filledBox = 0, box = 0, filledEllipse = 0, ellipse = 0;
    for (int y = 10; y <= 14; ++y) {
        for (int x = 0; x < 10; ++x) {
            filledBox += pixel(image, 10 + x, y);
            box += pixel(image, 30 + x, y);
            filledEllipse += pixel(image, 50 + x, y);
            ellipse += pixel(image, 70 + x, y);
        }
    }
    EXPECT_EQ(filledBox, 50);
    EXPECT_EQ(box, 26);
    EXPECT_FALSE(pixel(image, 35, 12));
    EXPECT_TRUE(pixel(image, 55, 12));
    EXPECT_FALSE(pixel(image, 75, 12));
    EXPECT_GT(filledEllipse, ellipse);
    EXPECT_EQ(setPixelCount(image), filledBox + box + filledEllipse + ellipse);
    EXPECT_TRUE(statusReads(frames.at(14), "Ellipse undone!"));
    EXPECT_EQ(setPixelCount(images.at(14)), filledBox + box + filledEllipse);
}

TEST_F(AppTools, AFillOfTheWholeScreenIsOneStep)
{
    play({key(functionKey(7)), at(128, 96, LeftButton), at(128, 96), key(UndoKey)});

    EXPECT_EQ(setPixelCount(images.at(2)), 256 * 192);
    EXPECT_TRUE(statusReads(frames.at(0), "Fill"));
    EXPECT_EQ(setPixelCount(images.at(3)), 0);
    EXPECT_TRUE(statusReads(frames.at(3), "Fill undone!"));
}

TEST_F(AppTools, TextTypesGlyphsMovesBackAndDownAndEscapeLeavesIt)
{
    // Cell (3, 2): its Spectrum pixel (24, 16).
    play({key(functionKey(8)), at(26, 18, LeftButton), at(26, 18), key('H'), key('i'),
          key(Backspace), key(Enter), key('B'), key(EscapeKey), key('I'), key(UndoKey)});

    const ScreenImage& typed = images.at(4);
    // 'H' in cell (3, 2): line 0 empty, glyph row 0 of H (88) in line 1 shifted by one.
    EXPECT_EQ(typed.bitmap[cellLineIndex(3, 2, 0)], 0x00);
    EXPECT_EQ(typed.bitmap[cellLineIndex(3, 2, 1)], 0x44);
    EXPECT_NE(typed.bitmap[cellLineIndex(4, 2, 3)], 0x00);  // 'i'
    const ScreenImage& erased = images.at(5);
    for (int line = 0; line < 8; ++line) {
        EXPECT_EQ(erased.bitmap[cellLineIndex(4, 2, line)], 0x00) << line;
    }
    // Enter went on from the column where typing began: 'B' in cell (3, 3).
    EXPECT_EQ(images.at(7).bitmap[cellLineIndex(3, 3, 1)], 0x78);
    // ESC left Text for Select and did not end the program; I then inverted the cell.
    EXPECT_TRUE(statusReads(frames.at(8), "Select"));
    EXPECT_EQ(images.at(9).bitmap[cellLineIndex(4, 3, 0)], 0xFF);
    EXPECT_TRUE(statusReads(frames.at(10), "INVERT undone!"));
}

TEST_F(AppTools, EachTypedCharacterIsAStepAndNoKeyRunsAButtonInText)
{
    // Tab, which types nothing, with the pointer on INVERT: no INVERT either.
    play({key(functionKey(8)), at(0, 0, LeftButton), at(0, 0), key('A'), key('B'),
          keyAt(9, 560, 340), key(UndoKey)});

    EXPECT_EQ(images.at(5), images.at(4));
    EXPECT_NE(images.at(6).bitmap[cellLineIndex(0, 0, 1)], 0x00);
    for (int line = 0; line < 8; ++line) {
        EXPECT_EQ(images.at(6).bitmap[cellLineIndex(1, 0, line)], 0x00);
    }
    EXPECT_TRUE(statusReads(frames.at(6), "Text undone!"));
}

// The ink column's swatch for colour c, and the paper column's.
scripted::Pass inkSwatch(int colour)
{
    return leftAt(600, 160 + 16 * colour + 4);
}
scripted::Pass paperSwatch(int colour)
{
    return leftAt(540, 160 + 16 * colour + 4);
}

TEST_F(AppTools, PaintGivesTheBrushFieldsThatAreNotKeptAndTakesThemWithTheRightButton)
{
    play({key(functionKey(9)), inkSwatch(2), harmless(), key('B'), harmless(), at(4, 4, LeftButton),
          at(60, 4, LeftButton), at(60, 4), inkSwatch(2), harmless(), key(UndoKey)});

    EXPECT_TRUE(statusReads(frames.at(0), "Paint I-P-B-F-"));
    EXPECT_TRUE(statusReads(frames.at(1), "Paint I2P-B-F-"));
    EXPECT_TRUE(statusReads(frames.at(3), "Paint I2P-B1F-"));
    // The cells from column 0 to 7 of row 0: ink 2, bright, paper 7 kept; no pixels.
    const ScreenImage& painted = images.at(7);
    for (int column = 0; column <= 7; ++column) {
        EXPECT_EQ(painted.attributes[static_cast<std::size_t>(column)], 0x7A) << column;
    }
    EXPECT_EQ(painted.attributes[8], 0x38);
    EXPECT_EQ(setPixelCount(painted), 0);
    // A second click on the brush's own colour keeps that field again.
    EXPECT_TRUE(statusReads(frames.at(8), "Paint I-P-B1F-"));
    EXPECT_TRUE(statusReads(frames.at(10), "Paint undone!"));
    EXPECT_EQ(images.at(10).attributes[3], 0x38);
}

TEST_F(AppTools, TheRightButtonInPaintTakesTheBrushFromTheCell)
{
    std::string file(6912, '\0');
    file[6144 + 5] = static_cast<char>(0xD3);  // cell (5, 0): flash, bright, paper 2, ink 3
    std::ofstream(directory.file("in.scr"), std::ios::binary) << file;

    play({key(functionKey(9)), at(44, 2, RightButton), at(44, 2)}, {directory.file("in.scr")});

    EXPECT_TRUE(statusReads(frames.at(2), "Paint I3P2B1F1"));
}

TEST_F(AppTools, PixelToolsGiveTheBrushToTheCellsTheyChangeAsPlotInkDoes)
{
    play({key(functionKey(9)), paperSwatch(1), harmless(), key(functionKey(3)),
          at(0, 0, LeftButton), at(20, 0, LeftButton), at(20, 0)});

    EXPECT_EQ(attribute(0, 0), 0x08);
    EXPECT_EQ(attribute(2, 0), 0x08);
    EXPECT_EQ(attribute(3, 0), 0x38);
}

TEST_F(AppTools, WithEveryFieldKeptTheToolsChangePixelsOnly)
{
    play({key(functionKey(5)), at(0, 0, LeftButton), at(255, 191, LeftButton),
          at(255, 191, 0, true)});

    EXPECT_EQ(setPixelCount(*programSession().screenImage), 256 * 192);
    for (int i = 0; i < AttributeBytes; ++i) {
        ASSERT_EQ(programSession().screenImage->attributes[static_cast<std::size_t>(i)], 0x38);
    }
}

TEST_F(AppTools, TheFirstEscapeWithUnsavedWorkAsksAndASecondEnds)
{
    int prompted = -1;
    const int status = play({key('I'), key(EscapeKey), harmless(), key(EscapeKey)});
    for (const auto& [pass, frame] : frames) {
        if (prompted < 0 && statusReads(frame, "ESC again: quit")) {
            prompted = pass;
        }
    }
    EXPECT_EQ(status, 1);
    EXPECT_EQ(prompted, 1);
    EXPECT_EQ(frames.rbegin()->first, 2);   // the second ESC ended the pass it came in
    EXPECT_EQ(images.at(2), images.at(0));  // the prompt changed nothing
}

TEST_F(AppTools, AnotherKeyOrTheAnswersTimeCancelsThePrompt)
{
    scripted::Pass late = key(EscapeKey);
    late.idleMs = 3001;
    play({key('I'), key(EscapeKey), key('X'), key(EscapeKey), late, harmless()});

    EXPECT_TRUE(statusReads(frames.at(3), "ESC again: quit"));
    EXPECT_TRUE(statusReads(frames.at(4), "ESC again: quit"));  // asked again, not ended
    EXPECT_GE(frames.rbegin()->first, 5);
}

TEST_F(AppTools, SavedWorkEndsAtOnceAndSoDoesWorkUndoneToTheSavedScreen)
{
    play({key('I'), key('S'), key(EscapeKey), harmless()});
    EXPECT_EQ(frames.rbegin()->first, 1);  // the ESC of pass 2 ended it

    startFreshProcess();
    frames.clear();
    play({key('I'), key(UndoKey), key(EscapeKey), harmless()});
    EXPECT_EQ(frames.rbegin()->first, 1);
}

TEST_F(AppTools, ALeaveSignalSavesUnsavedWorkAsTheNextNumberedScreenFirst)
{
    scripted::onPassEnd([](int pass) {
        if (pass == 1) {
            std::raise(SIGTERM);
        }
    });
    const int status = runProgram({}, {key('I'), harmless(), harmless(), harmless()});

    EXPECT_EQ(status, 1);
    std::ifstream saved(directory.file("0001.scr"), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(saved)), {});
    ASSERT_EQ(bytes.size(), 6912U);
    EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0xFF);  // the inverted cell (0, 0)
    EXPECT_EQ(scripted::errorLines(),
              (std::vector<std::string>{
                  "tapix: unsaved work saved as '0001.scr' before leaving on SIGTERM"}));
}

// What a host that can be left without ESC (a web page) is told after each pass.
TEST_F(AppTools, TheWindowIsToldAfterEachPassWhetherTheScreenDiffersFromTheSavedOrOpenedOne)
{
    writeWholeFile("inked.scr", std::string(6144, '\xFF') + std::string(768, '\x38'));
    scripted::Pass drop = harmless();
    drop.drops = {"inked.scr"};
    std::vector<bool> told;
    scripted::onPassEnd([&told](int) { told.push_back(scripted::unsavedWorkMarked()); });
    runProgram({},
               {harmless(), key('I'), key('S'), key('I'), key(UndoKey), key(RedoKey), drop,
                key(UndoKey), key('S')});

    EXPECT_EQ(told, (std::vector<bool>{false, true, false, true, false, true, false, true, false}));
}

TEST_F(AppTools, SpectrumColoursFlashAndTheGridChangeTheViewsOnly)
{
    std::string file(6144, '\0');
    file += std::string(768, '\x38');
    file[6144] = static_cast<char>(0xB0);  // cell (0, 0): flash, paper 6, ink 0
    std::ofstream(directory.file("in.scr"), std::ios::binary) << file;
    scripted::Pass later = harmless();
    later.idleMs = 320;

    play({key(functionKey(11)), key(functionKey(12)), later, key(functionKey(11)),
          key(functionKey(10)), key('S')},
         {directory.file("in.scr")});

    // Non-bright yellow as the Spectrum shows it, then swapped with black ink by FLASH.
    EXPECT_EQ(shown(0, 4, 20), 16 + 6);
    EXPECT_EQ(shown(1, 4, 20), 16 + 6);
    EXPECT_EQ(shown(2, 4, 20), 16 + 0);
    EXPECT_EQ(shown(3, 4, 20), 0);
    // The grid: a dot on the top edge of cell (0, 1).
    EXPECT_EQ(shown(4, 0, 32), 0);
    EXPECT_EQ(shown(4, 2, 32), 15);
    // None of it reaches the saved file.
    std::ifstream saved(directory.file("0001.scr"), std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(saved)), {}), file);
}

TEST_F(AppTools, TheHelpPageClosesOnAnyKeyAndThatKeyDoesNothingElse)
{
    play({key(functionKey(1)), key('I'), harmless()});

    // The page's black background over the screen view, then the view again.
    EXPECT_EQ(shown(0, 500, 390), 0);
    EXPECT_EQ(shown(1, 500, 390), 7);
    EXPECT_EQ(images.at(1).bitmap[0], 0x00);  // no INVERT
}

TEST_F(AppTools, CursorKeysMoveTheSelectedCellAndStopAtTheEdges)
{
    std::vector<scripted::Pass> passes;
    for (int i = 0; i < 40; ++i) {
        passes.push_back(key(CursorRight));
    }
    passes.push_back(key(CursorDown));
    passes.push_back(key('I'));
    play(passes);

    EXPECT_EQ(programSession().screenImage->bitmap[cellLineIndex(31, 1, 0)], 0xFF);
}

TEST_F(AppTools, ShiftF12CyclesTheBrushFlash)
{
    play({key(functionKey(9)), key(ShiftF12), key(ShiftF12), key(ShiftF12)});

    EXPECT_TRUE(statusReads(frames.at(1), "Paint I-P-B-F1"));
    EXPECT_TRUE(statusReads(frames.at(2), "Paint I-P-B-F0"));
    EXPECT_TRUE(statusReads(frames.at(3), "Paint I-P-B-F-"));
}

}  // namespace

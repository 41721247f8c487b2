// SPDX-License-Identifier: GPL-2.0-or-later
// Undo and redo through the real main loop on the scripted backend: random edits taken
// back and done again image by image and pixel for pixel, strokes as single steps, the
// keys that run nothing else, the status texts, and screens dropped on the window.
#include "support/command_run.h"
#include "support/dotted_text.h"
#include "support/pointer_positions.h"
#include "support/posix_only.h"
#include "support/program_runner.h"
#include "support/screen_printing.h"
#include "support/temporary_directory.h"

#include "app/tapix.h"
#include "model/screen_image.h"
#include "platform/framebuffer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>
#if TAPIX_POSIX_MACHINERY
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

constexpr int CtrlY = 25;
constexpr int CtrlZ = 26;

// The status line, from its text's first pixel to the display's edge.
constexpr int StatusLeft = 539, StatusTop = 464, StatusRight = 639, StatusBottom = 470;
constexpr int Grey = 7;

using Frame = std::vector<std::uint8_t>;

scripted::Pass undoKey()
{
    return keyAt(CtrlZ, HarmlessX, HarmlessY);
}
scripted::Pass redoKey()
{
    return keyAt(CtrlY, HarmlessX, HarmlessY);
}
scripted::Pass release()
{
    return idle(HarmlessX, HarmlessY);
}
scripted::Pass dropOf(const std::string& file)
{
    scripted::Pass pass = release();
    pass.drops = {file};
    return pass;
}
// A first click on the ticker strip leaves the ticker stopped: only edits change the window.
std::vector<scripted::Pass> tickerStoppedThen(std::vector<scripted::Pass> passes)
{
    passes.insert(passes.begin(), {leftAt(100, 440), idle(HarmlessX, HarmlessY)});
    return passes;
}

// The zoom view square of pixel (bit, line) of the selected cell.
scripted::Pass zoomPixel(std::uint16_t buttons, int bit, int line)
{
    return {512 + 16 * bit, 16 + 16 * line, buttons, {}};
}

std::uint8_t attribute(int column, int row)
{
    return programSession().screenImage->attributes[row * 32 + column];
}
std::uint8_t patternLine(int column, int row, int line)
{
    return programSession().screenImage->bitmap[row * 256 + line * 32 + column];
}

Frame withoutStatusLine(Frame frame)
{
    for (int y = StatusTop; y <= StatusBottom; ++y) {
        for (int x = StatusLeft; x <= StatusRight; ++x) {
            frame[y * ScreenWidth + x] = 0;
        }
    }
    return frame;
}

// The status text as drawn: blanks after it up to the display's edge.
testing::AssertionResult statusReads(const std::string& text)
{
    return dottedTextAt(StatusLeft, StatusTop, (text + std::string(16 - text.size(), ' ')).c_str(),
                        1, Grey);
}

// Bitmap bytes that differ by row and column, and every attribute value, as a .scr file.
std::string variedScreenFile()
{
    std::string bytes;
    for (int offset = 0; offset < 6144; ++offset) {
        bytes += static_cast<char>((offset * 37 + (offset >> 5) * 11) & 0xFF);
    }
    for (int i = 0; i < 768; ++i) {
        bytes += static_cast<char>(i & 0xFF);
    }
    return bytes;
}

std::string blankScreenFile()
{
    return std::string(6144, '\0') + std::string(768, '\x38');
}

class AppHistory : public ::testing::Test {
protected:
    void SetUp() override { startFreshProcess(); }

    // Plays the passes (ESC follows) and keeps each pass's image, framebuffer and status.
    // The closing ESC asks first when there is unsaved work, so the framebuffer is then
    // put back as the last pass of the script left it, for the checks that follow.
    int play(std::vector<scripted::Pass> passes, std::vector<std::string> arguments = {})
    {
        const int scripted = static_cast<int>(passes.size());
        Frame lastScripted;
        scripted::onPassEnd([this, scripted, &lastScripted](int pass) {
            images[pass] = *programSession().screenImage;
            frames[pass] = framebufferPixels();
            if (pass == scripted - 1) {
                lastScripted = frames[pass];
            }
        });
        const int status = runProgram(arguments, std::move(passes));
        scripted::onPassEnd(nullptr);
        if (!lastScripted.empty()) {
            for (int y = 0; y < ScreenHeight; ++y) {
                for (int x = 0; x < ScreenWidth; ++x) {
                    framebuffer().pixels[y][x] =
                        lastScripted[static_cast<std::size_t>(y * ScreenWidth + x)];
                }
            }
        }
        return status;
    }

    int shownAt(int pass, int x, int y) { return frames.at(pass)[y * ScreenWidth + x]; }

    TemporaryDirectory directory;
    CurrentDirectory inside{directory.path()};
    std::map<int, ScreenImage> images;
    std::map<int, Frame> frames;
};

// A user at random: selects cells, draws and erases strokes, picks colours, presses
// BRIGHT, INVERT, COPY, PASTE, SAVE and the preview. Each gesture ends with its buttons up.
class RandomEditor {
public:
    explicit RandomEditor(unsigned seed) : random_(seed) { }

    void gesture(std::vector<scripted::Pass>& passes)
    {
        switch (pick(8)) {
        case 0: passes.push_back(leftAt(pick(512), 16 + pick(384))); break;
        case 1:
        case 2:
            for (int n = 1 + pick(5); n > 0; --n) {
                passes.push_back(
                    zoomPixel(pick(2) == 0 ? LeftButton : RightButton, pick(8), pick(8)));
            }
            break;
        case 3: passes.push_back(leftAt(512 + pick(128), 160 + pick(128))); break;
        default:
            passes.push_back(keyAt(std::string("BIPCSWb")[pick(7)], HarmlessX, HarmlessY));
            break;
        }
        passes.push_back(release());
    }

private:
    int pick(int below) { return std::uniform_int_distribution<int>(0, below - 1)(random_); }

    std::mt19937 random_;
};

TEST_F(AppHistory, RandomEditsAreUndoneStepByStepBackToTheFirstImageAndWindowThenRedone)
{
    writeWholeFile("varied.scr", variedScreenFile());
    std::vector<scripted::Pass> passes =
        tickerStoppedThen({leftAt(40, 40), release(), keyAt('B', HarmlessX, HarmlessY)});
    const int beforeFirstEdit = 3;
    std::vector<int> gestureEnds{beforeFirstEdit, 4};
    RandomEditor editor(6912);
    for (int n = 0; n < 60; ++n) {
        editor.gesture(passes);
        gestureEnds.push_back(static_cast<int>(passes.size()) - 1);
    }
    const int lastEdit = static_cast<int>(passes.size()) - 1;
    // The images a step leaves: one per gesture that changed something.
    play(passes, {"varied.scr"});
    std::vector<ScreenImage> states;
    for (const int end : gestureEnds) {
        if (states.empty() || !(images.at(end) == states.back())) {
            states.push_back(images.at(end));
        }
    }
    const int steps = static_cast<int>(states.size()) - 1;
    ASSERT_GT(steps, 30);
    // Right after the last step: the first pass that showed the final image.
    int afterLastStep = lastEdit;
    while (images.at(afterLastStep - 1) == states.back()) {
        --afterLastStep;
    }
    const Frame firstWindow = withoutStatusLine(frames.at(beforeFirstEdit));
    const Frame lastWindow = withoutStatusLine(frames.at(afterLastStep));

    // Everything again, then as many undos as steps and one more, as many redos and one more.
    for (int n = 0; n <= steps; ++n) {
        passes.push_back(undoKey());
    }
    for (int n = 0; n <= steps; ++n) {
        passes.push_back(redoKey());
    }
    startFreshProcess();
    images.clear();
    frames.clear();
    bool nothingToUndoShown = false;
    const int lastUndo = lastEdit + steps + 1;
    scripted::onPassEnd([&](int pass) {
        images[pass] = *programSession().screenImage;
        frames[pass] = framebufferPixels();
        if (pass == lastUndo) {
            nothingToUndoShown = statusReads("Nothing to undo");
        }
    });
    runProgram({"varied.scr"}, passes);

    for (int n = 1; n <= steps; ++n) {
        ASSERT_EQ(images.at(lastEdit + n), states[steps - n]) << "after undo " << n;
    }
    EXPECT_EQ(images.at(lastUndo), states.front());
    EXPECT_EQ(withoutStatusLine(frames.at(lastEdit + steps)), firstWindow);
    EXPECT_EQ(withoutStatusLine(frames.at(lastUndo)), firstWindow);
    EXPECT_TRUE(nothingToUndoShown);
    for (int n = 1; n <= steps; ++n) {
        ASSERT_EQ(images.at(lastUndo + n), states[n]) << "after redo " << n;
    }
    EXPECT_EQ(withoutStatusLine(frames.at(lastUndo + steps)), lastWindow);
    EXPECT_EQ(withoutStatusLine(frames.at(lastUndo + steps + 1)), lastWindow);
    EXPECT_TRUE(statusReads("Nothing to redo"));
}

TEST_F(AppHistory, AStrokeFromPressToReleaseIsOneStep)
{
    play({zoomPixel(LeftButton, 0, 0), zoomPixel(LeftButton, 1, 0), zoomPixel(LeftButton, 2, 1),
          release(), zoomPixel(RightButton, 0, 0), zoomPixel(RightButton, 2, 1), release(),
          undoKey(), undoKey(), redoKey()});

    EXPECT_EQ(images.at(3).bitmap[0], 0xC0);
    EXPECT_EQ(images.at(3).bitmap[32], 0x20);
    EXPECT_EQ(images.at(6).bitmap[0], 0x40);
    EXPECT_EQ(images.at(6).bitmap[32], 0x00);
    EXPECT_EQ(images.at(7), images.at(3));    // the erasing stroke undone at once
    EXPECT_EQ(images.at(8).bitmap[0], 0x00);  // and the drawing stroke
    EXPECT_EQ(images.at(8).bitmap[32], 0x00);
    EXPECT_EQ(images.at(9), images.at(3));  // which is done again
    EXPECT_TRUE(statusReads("Pixels redone!"));
}

TEST_F(AppHistory, AStrokeDraggedOntoAnotherCellIsOneStepThatSelectsTheLastCell)
{
    // Cell (0, 0) pixel (0, 0), then with the button still held cell (2, 1) is selected
    // in the screen view and its pixel (1, 1) drawn; then cell (12, 11) is selected.
    play(
        tickerStoppedThen({zoomPixel(LeftButton, 0, 0), leftAt(40, 40), zoomPixel(LeftButton, 1, 1),
                           release(), leftAt(200, 200), release(), undoKey()}));

    EXPECT_EQ(images.at(5).bitmap[0], 0x80);
    EXPECT_EQ(images.at(5).bitmap[1 * 256 + 1 * 32 + 2], 0x40);
    EXPECT_EQ(images.at(8), images.at(1));
    EXPECT_EQ(shownAt(8, 0, 16), 7);     // cell (0, 0) blank again and not framed
    EXPECT_EQ(shownAt(8, 32, 32), 1);    // cell (2, 1) framed
    EXPECT_EQ(shownAt(8, 34, 34), 7);    // and blank
    EXPECT_EQ(shownAt(8, 192, 192), 7);  // cell (12, 11) no longer framed
    EXPECT_EQ(shownAt(8, 528, 32), 7);   // the zoom view shows the blank cell
}

TEST_F(AppHistory, AStrokeOverThirtyTwoCellsIsUndoneAndRedoneByOneKeyEach)
{
    // With the button held all along, each cell of the top row is selected in the screen
    // view and one of its pixels drawn in the zoom view.
    std::vector<scripted::Pass> passes;
    for (int column = 0; column < 32; ++column) {
        passes.push_back(leftAt(16 * column, 16));
        passes.push_back(zoomPixel(LeftButton, column % 8, column / 8));
    }
    passes.push_back(release());
    const int drawn = static_cast<int>(passes.size()) - 1;
    passes.insert(passes.end(), {undoKey(), redoKey()});

    play(passes);

    for (int column = 0; column < 32; ++column) {
        EXPECT_EQ(images.at(drawn).bitmap[(column / 8) * 32 + column], 0x80 >> (column % 8))
            << "column " << column;
    }
    const ScreenImage blank = images.at(0);
    EXPECT_EQ(images.at(drawn + 1), blank);
    EXPECT_EQ(images.at(drawn + 2), images.at(drawn));
    EXPECT_TRUE(statusReads("Pixels redone!"));
}

struct KeyOnACommand {
    const char* name;
    int key;
    int x, y;
};

class AppHistoryKeys : public AppHistory, public ::testing::WithParamInterface<KeyOnACommand> { };

TEST_P(AppHistoryKeys, RunNoButtonUnderThePointerAndDoNotStartTheTicker)
{
    const KeyOnACommand& press = GetParam();

    play({idle(press.x, press.y), keyAt(press.key, press.x, press.y), idle(press.x, press.y),
          idle(press.x, press.y)});

    EXPECT_TRUE(scripted::waits().empty());  // no highlight, preview or ticker switch
    EXPECT_EQ(images.at(3), images.at(0));
    EXPECT_TRUE(std::filesystem::is_empty(directory.path()));
    EXPECT_EQ(withoutStatusLine(frames.at(3)), withoutStatusLine(frames.at(0)));
    EXPECT_TRUE(statusReads(press.key == CtrlZ ? "Nothing to undo" : "Nothing to redo"));
}

INSTANTIATE_TEST_SUITE_P(UndoAndRedo, AppHistoryKeys,
                         ::testing::Values(KeyOnACommand{"UndoOnBright", CtrlZ, BrightX, BrightY},
                                           KeyOnACommand{"RedoOnInvert", CtrlY, InvertX, InvertY},
                                           KeyOnACommand{"UndoOnPaste", CtrlZ, PasteX, PasteY},
                                           KeyOnACommand{"RedoOnSave", CtrlY, SaveX, SaveY},
                                           KeyOnACommand{"UndoOnTheTitle", CtrlZ, TitleX, TitleY},
                                           KeyOnACommand{"RedoOnTheTicker", CtrlY, TickerX,
                                                         TickerY}),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST_F(AppHistory, SelectingCopySavesAndThePreviewMakeNoStepAndSavesAfterAnUndoHoldTheUndoneImage)
{
    play(tickerStoppedThen({leftAt(0, 16), release(), keyAt('B', HarmlessX, HarmlessY),
                            leftAt(100, 100), release(), keyAt('C', HarmlessX, HarmlessY),
                            keyAt('S', HarmlessX, HarmlessY), keyAt('Z', HarmlessX, HarmlessY),
                            keyAt('W', HarmlessX, HarmlessY), undoKey(),
                            keyAt('S', HarmlessX, HarmlessY), undoKey()}));

    EXPECT_EQ(images.at(11).attributes[0], 0x38);  // the BRIGHT of cell (0, 0) undone
    EXPECT_EQ(withoutStatusLine(frames.at(11)), withoutStatusLine(frames.at(3)));
    EXPECT_EQ(readWholeFile("0001.scr").substr(6144, 1), "\x78");
    EXPECT_EQ(readWholeFile("0003.scr"), blankScreenFile());
    EXPECT_TRUE(statusReads("Nothing to undo"));
}

TEST_F(AppHistory, AChangeAfterAnUndoDropsTheStepsThatCouldBeRedone)
{
    play(
        {keyAt('I', HarmlessX, HarmlessY), undoKey(), keyAt('B', HarmlessX, HarmlessY), redoKey()});

    EXPECT_EQ(patternLine(0, 0, 0), 0x00);
    EXPECT_EQ(attribute(0, 0), 0x78);
    EXPECT_TRUE(statusReads("Nothing to redo"));
}

struct StepText {
    const char* name;
    std::vector<scripted::Pass> edit;
    const char* undone;
    const char* redone;
};

class AppHistoryTexts : public AppHistory, public ::testing::WithParamInterface<StepText> { };

TEST_P(AppHistoryTexts, TheStatusLineSaysWhatWasUndoneAndRedone)
{
    const StepText& step = GetParam();
    std::vector<scripted::Pass> passes = step.edit;
    passes.push_back(keyAt('S', HarmlessX, HarmlessY));  // a longer text to be covered
    passes.push_back(undoKey());
    const int undone = static_cast<int>(passes.size()) - 1;
    passes.push_back(redoKey());
    bool undoneShown = false;
    scripted::onPassEnd(
        [&](int pass) { undoneShown |= pass == undone && statusReads(step.undone); });

    runProgram({}, passes);

    EXPECT_TRUE(undoneShown);
    EXPECT_TRUE(statusReads(step.redone));
}

INSTANTIATE_TEST_SUITE_P(
    EveryKindOfStep, AppHistoryTexts,
    ::testing::Values(
        StepText{
            "Pixels", {zoomPixel(LeftButton, 3, 3), release()}, "Pixels undone!", "Pixels redone!"},
        StepText{"Paper", {leftAt(512, 160), release()}, "Paper undone!", "Paper redone!"},
        StepText{"Ink", {leftAt(600, 200), release()}, "Ink undone!", "Ink redone!"},
        StepText{"Bright", {keyAt('B', HarmlessX, HarmlessY)}, "BRIGHT undone!", "BRIGHT redone!"},
        StepText{"Invert", {keyAt('I', HarmlessX, HarmlessY)}, "INVERT undone!", "INVERT redone!"},
        StepText{"Paste", {keyAt('P', HarmlessX, HarmlessY)}, "PASTE undone!", "PASTE redone!"}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST_F(AppHistory, ADroppedScreenOpensAsAtStartUpAndIsOneStep)
{
    writeWholeFile("varied.scr", variedScreenFile());
    const std::string dropped = directory.file("varied.scr");
    play(tickerStoppedThen({leftAt(40, 40), release(), dropOf(dropped), undoKey(), redoKey()}));
    const std::map<int, Frame> dropFrames = frames;
    const std::map<int, ScreenImage> dropImages = images;
    const std::vector<std::string> titles = scripted::windowTitles();

    // The same screen from the command line, with the same cell selected.
    startFreshProcess();
    play(tickerStoppedThen({leftAt(40, 40), release()}), {"varied.scr"});

    EXPECT_EQ(dropImages.at(4), images.at(3));
    EXPECT_EQ(dropFrames.at(4), frames.at(3));
    EXPECT_EQ(dropImages.at(5).attributes[0], 0x38);  // undone: the blank screen again
    EXPECT_EQ(withoutStatusLine(dropFrames.at(5)), withoutStatusLine(dropFrames.at(3)));
    EXPECT_EQ(dropImages.at(6), images.at(3));
    EXPECT_EQ(withoutStatusLine(dropFrames.at(6)), withoutStatusLine(frames.at(3)));
    EXPECT_EQ(
        titles,
        (std::vector<std::string>{"Tapix", "Tapix - varied.scr", "Tapix", "Tapix - varied.scr"}));
    EXPECT_EQ(scripted::windowTitles(), std::vector<std::string>{"Tapix - varied.scr"});
}

TEST_F(AppHistory, SeveralFilesDroppedAtOnceOpenOnePerPassInTheirOrderEachAsAStep)
{
    writeWholeFile("one.scr", std::string(6144, '\x11') + std::string(768, '\x01'));
    writeWholeFile("two.scr", std::string(6144, '\x22') + std::string(768, '\x02'));
    scripted::Pass drop = release();
    drop.drops = {"one.scr", "missing.scr", "two.scr"};

    play({drop, release(), release(), undoKey(), undoKey(), undoKey()});

    EXPECT_EQ(images.at(0).bitmap[0], 0x11);
    EXPECT_EQ(images.at(1).bitmap[0], 0x11);  // the unreadable file changes nothing
    EXPECT_EQ(images.at(2).bitmap[0], 0x22);
    EXPECT_EQ(images.at(2).attributes[767], 0x02);
    EXPECT_EQ(images.at(3).bitmap[0], 0x11);  // each undone by a key of its own
    EXPECT_EQ(images.at(4).bitmap[0], 0x00);
    EXPECT_EQ(images.at(4).attributes[0], 0x38);
    EXPECT_TRUE(statusReads("Nothing to undo"));
    EXPECT_EQ(
        scripted::errorLines(),
        std::vector<std::string>{"tapix: cannot open 'missing.scr': No such file or directory"});
    EXPECT_EQ(scripted::windowTitles(),
              (std::vector<std::string>{"Tapix", "Tapix - one.scr", "Tapix - two.scr",
                                        "Tapix - one.scr", "Tapix"}));
    EXPECT_EQ(scripted::dropsWaiting(), 0u);
}

TEST_F(AppHistory, AShortDroppedFileReadsItsMissingBytesAsFF)
{
    writeWholeFile("short.scr", std::string(6144, '\x81'));

    play({dropOf("short.scr")});

    EXPECT_EQ(patternLine(31, 23, 7), 0x81);
    EXPECT_EQ(attribute(0, 0), 0xFF);
    EXPECT_EQ(attribute(31, 23), 0xFF);
}

TEST_F(AppHistory, NumberedSavesGoOnWithTheSameCounterAfterADrop)
{
    writeWholeFile("varied.scr", variedScreenFile());

    play(
        {keyAt('S', HarmlessX, HarmlessY), dropOf("varied.scr"), keyAt('S', HarmlessX, HarmlessY)});

    EXPECT_EQ(readWholeFile("0001.scr"), blankScreenFile());
    EXPECT_EQ(readWholeFile("0002.scr"), variedScreenFile());
}

struct UnreadableDrop {
    const char* name;
    std::string file;
    std::string reason;
};

class AppHistoryUnreadableDrops : public AppHistory,
                                  public ::testing::WithParamInterface<UnreadableDrop> { };

TEST_P(AppHistoryUnreadableDrops, ChangeNothingAndSaySo)
{
    ASSERT_TRUE(std::filesystem::create_directory("folder.scr"));
    const std::string file = GetParam().file;

    play(tickerStoppedThen({leftAt(40, 40), release(), dropOf(file), undoKey()}));

    EXPECT_EQ(images.at(4), images.at(3));
    EXPECT_EQ(withoutStatusLine(frames.at(4)), withoutStatusLine(frames.at(3)));
    EXPECT_EQ(scripted::windowTitles(), std::vector<std::string>{"Tapix"});
    EXPECT_EQ(scripted::errorLines(),
              std::vector<std::string>{"tapix: cannot open '" + file + "': " + GetParam().reason});
    EXPECT_TRUE(statusReads("Nothing to undo"));  // the drop made no step
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory.path())) {
        names.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(names, std::vector<std::string>{"folder.scr"});
}

INSTANTIATE_TEST_SUITE_P(
    Files, AppHistoryUnreadableDrops,
    ::testing::Values(UnreadableDrop{"Missing", "missing.scr", "No such file or directory"},
                      UnreadableDrop{"Directory", "folder.scr", "Is a directory"}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST_F(AppHistory, AnUnreadableDropSaysSoOnTheStatusLine)
{
    play({keyAt('S', HarmlessX, HarmlessY), dropOf("missing.scr")});

    EXPECT_TRUE(statusReads("Can't open file"));
}

#if TAPIX_POSIX_MACHINERY
// Runs body in a child process whose address space may grow by at most `room` bytes
// beyond what it holds already (as under ulimit -v); the child's status, 0 for success.
int underMemoryLimit(rlim_t room, const std::function<bool()>& body)
{
    const pid_t child = fork();
    if (child == 0) {
        std::ifstream statm("/proc/self/statm");
        rlim_t pages = 0;
        statm >> pages;
        const rlim_t limit = pages * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + room;
        const rlimit bound{limit, limit};
        _exit(setrlimit(RLIMIT_AS, &bound) == 0 && body() ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST_F(AppHistory, APictureTooLargeForTheMemoryLeftEndsStartUpWithTwoOrLeavesTheEditorAsItWas)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer reserves more address space than any limit allows";
#endif
    // Decoded into 48 MiB of 24-bit pixels, which become the picture in place: more than
    // the room holds beside the program.
    ASSERT_EQ(
        runCommand({"convert", "-size", "4096x4096", "gradient:red-blue", "large.png"}).status, 0);
    constexpr rlim_t Room = 48u << 20;
    const std::string line = "tapix: cannot open 'large.png': Cannot allocate memory";

    EXPECT_EQ(underMemoryLimit(Room,
                               [&line] {
                                   return runProgram({"large.png"}) == 2 &&
                                       scripted::errorLines() == std::vector<std::string>{line};
                               }),
              0);
    EXPECT_EQ(underMemoryLimit(Room,
                               [this, &line] {
                                   play(tickerStoppedThen({zoomPixel(LeftButton, 3, 3), release(),
                                                           dropOf("large.png")}));
                                   return images.at(4) == images.at(3) &&
                                       patternLine(0, 0, 3) == 0x10 &&
                                       scripted::errorLines() == std::vector<std::string>{line} &&
                                       statusReads("Can't open file");
                               }),
              0);
}
#endif

TEST_F(AppHistory, TheTitleNamesTheScreenGivenOnTheCommandLine)
{
    ASSERT_TRUE(std::filesystem::create_directory("pictures"));
    writeWholeFile("pictures/pic.scr", blankScreenFile());

    play({release()}, {"pictures/pic.scr"});

    EXPECT_EQ(scripted::windowTitles(), std::vector<std::string>{"Tapix - pic.scr"});
}

#if !defined(_WIN32)
// Windows names cannot hold control codes, so such a file cannot be made there.
TEST_F(AppHistory, TheTitleShowsControlCodesAndInvalidBytesOfTheNameEscaped)
{
    const std::string name = "a\x1B[31m\x07\xC2\x9B\xFF"
                             "b\xD0\xBA.scr";
    writeWholeFile(name, blankScreenFile());

    play({release()}, {name});

    EXPECT_EQ(scripted::windowTitles(),
              std::vector<std::string>{"Tapix - a\\x1B[31m\\x07\\xC2\\x9B\\xFFb\xD0\xBA.scr"});
}
#endif

}  // namespace

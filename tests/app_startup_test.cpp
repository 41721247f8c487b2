// SPDX-License-Identifier: GPL-2.0-or-later
// The whole program's start-up and shutdown on the scripted backend: exit statuses,
// arguments, the order of the first steps, and the start-up display.
#include "support/posix_only.h"
#include "support/program_runner.h"
#include "support/temporary_directory.h"

#include "display/ticker.h"
#include "display/title.h"
#include "platform/framebuffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace {

// Each test runs the program through runProgram with a list of scripted passes, then compares its
// return status and what the scripted backend recorded: video modes, console lines, error lines
// and an ordered event log. Those records are global, so the fixture starts a fresh process state
// before each test. Anything that must be seen while the program runs, such as the framebuffer or
// the ticker text, is copied out by an onPassEnd callback, which has to be registered before
// runProgram is called.
constexpr int EscapeKey = 27;

class AppStartup : public ::testing::Test {
protected:
    void SetUp() override { startFreshProcess(); }
};

// Searching backwards from position 0 can match only at the start, so this is a prefix test.
// Matches keep their recorded order, so comparing the result with a whole vector checks both count
// and order.
std::vector<std::string> eventsStartingWith(const std::string& prefix)
{
    std::vector<std::string> found;
    for (const std::string& event : scripted::events()) {
        if (event.rfind(prefix, 0) == 0) {
            found.push_back(event);
        }
    }
    return found;
}

TEST_F(AppStartup, EscapeAsFirstKeyEndsWithStatusOneBackInTextMode)
{
    const std::vector<scripted::Pass> passes{keyAt(EscapeKey)};

    EXPECT_EQ(runProgram({}, passes), 1);
    // The exact list allows one switch into graphics and one back; a repeated or missing switch
    // fails.
    EXPECT_EQ(scripted::videoModes(), (std::vector<int>{18, -1}));
    EXPECT_TRUE(scripted::consoleLines().empty());
    EXPECT_TRUE(scripted::errorLines().empty());
}

TEST_F(AppStartup, NoMouseDriverPrintsTheMessageAndEndsWithMinusOneBeforeAnyGraphics)
{
    scripted::setDriverPresent(false);

    EXPECT_EQ(runProgram({}), -1);
    EXPECT_EQ(scripted::consoleLines(), (std::vector<std::string>{"Mouse not installed !"}));
    EXPECT_TRUE(scripted::videoModes().empty());
    // One driver event is the whole list, so nothing more may be asked of the driver once it is
    // found absent.
    EXPECT_EQ(eventsStartingWith("driver"), (std::vector<std::string>{"driver 0"}));
}

TEST_F(AppStartup, TheDriverIsFoundBeforeTheGraphicsModeIsEntered)
{
    const std::vector<scripted::Pass> passes{keyAt(EscapeKey)};

    runProgram({}, passes);

    const auto& events = scripted::events();
    const auto reset = std::find(events.begin(), events.end(), "driver 0");
    const auto graphics = std::find(events.begin(), events.end(), "mode 18");
    // Both searches must succeed before the order is compared: a missing "mode 18" would give
    // end(), and any found reset would then count as earlier.
    ASSERT_NE(reset, events.end());
    ASSERT_NE(graphics, events.end());
    EXPECT_LT(reset, graphics);
}

struct UnopenableScreen {
    const char* name;
    std::string path;
    std::string reason;
};

// The parameter interface is added to AppStartup, rather than using TestWithParam, so that SetUp
// is inherited and there is still just one ::testing::Test base.
class AppStartupGivesUp : public AppStartup,
                          public ::testing::WithParamInterface<UnopenableScreen> { };

TEST_P(AppStartupGivesUp, WithStatusTwoAndALineNamingTheFile)
{
    TemporaryDirectory directory;
    // An empty path stands for the temporary directory itself, which gives the "Is a directory"
    // case; otherwise the name is placed inside that directory.
    const std::string path =
        GetParam().path.empty() ? directory.path() : directory.file(GetParam().path);

    EXPECT_EQ(runProgram({path}), 2);
    // Unlike a missing mouse driver, this failure comes after graphics mode is entered, so the
    // text mode must be restored as well.
    EXPECT_EQ(scripted::videoModes(), (std::vector<int>{18, -1}));
    EXPECT_EQ(
        scripted::errorLines(),
        (std::vector<std::string>{"tapix: cannot open '" + path + "': " + GetParam().reason}));
    EXPECT_TRUE(scripted::consoleLines().empty());
}

INSTANTIATE_TEST_SUITE_P(Files, AppStartupGivesUp,
                         ::testing::Values(UnopenableScreen{"Missing", "missing.scr",
                                                            "No such file or directory"},
                                           UnopenableScreen{"Directory", "", "Is a directory"}),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST_F(AppStartup, AFileNameInAMessageHasItsControlCharactersAndInvalidBytesEscaped)
{
    TemporaryDirectory directory;
    // The name mixes ESC, a newline, the invalid byte FF, a backslash and the valid UTF-8 pair D0
    // AF. The pair is expected unchanged, while the backslash becomes \x5C, so a literal one can't
    // be mistaken for an escape.
    const std::string path = directory.file("bad\x1b[31m\n\xff\\\xd0\xaf.scr");

    EXPECT_EQ(runProgram({path}), 2);

    EXPECT_EQ(scripted::errorLines(),
              (std::vector<std::string>{"tapix: cannot open '" + directory.path() +
                                        "/bad\\x1B[31m\\x0A\\xFF\\x5C\xd0\xaf.scr': No such "
                                        "file or directory"}));
}

#if TAPIX_POSIX_MACHINERY
// Nobody writes to the FIFO; ESC typed while start-up waits for it ends the program.
TEST_F(AppStartup, EscapeWhileWaitingForAPipeEndsWithStatusTwo)
{
    TemporaryDirectory directory;
    const std::string fifo = directory.file("fifo.scr");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);

    // The same key gives status 1 once the program is running; here it interrupts opening the
    // file, so the status is 2.
    EXPECT_EQ(runProgram({fifo}, {keyAt(EscapeKey)}), 2);

    EXPECT_EQ(scripted::errorLines(),
              (std::vector<std::string>{"tapix: cannot open '" + fifo +
                                        "': stopped waiting for data: Esc was pressed"}));
}
#endif

struct LeaveSignal {
    const char* name;
    int signal;
};

class AppLeaveSignals : public AppStartup, public ::testing::WithParamInterface<LeaveSignal> { };

// The signal comes during the second pass: that pass ends, and the program with it.
TEST_P(AppLeaveSignals, EndThePassAndThenTheProgramAsEscapeDoes)
{
    int lastPass = -1;
    scripted::onPassEnd([&](int pass) {
        lastPass = pass;
        if (pass == 1) {
            // raise returns only after the handler has run, so the signal has arrived before this
            // pass finishes. Without a handler, the default action would end the test process.
            raise(GetParam().signal);
        }
    });

    // Passes count from 0, and five are supplied so that a program ignoring the signal would go on
    // and move lastPass beyond 1.
    const int status = runProgram({}, {idle(), idle(), idle(), idle(), idle()});

    EXPECT_EQ(status, 1);
    EXPECT_EQ(lastPass, 1);
    EXPECT_EQ(scripted::videoModes(), (std::vector<int>{18, -1}));
}

// Windows has no SIGHUP.
constexpr LeaveSignal LeaveSignals[] = {
    {"SIGINT", SIGINT},
    {"SIGTERM", SIGTERM},
#if TAPIX_POSIX_MACHINERY
    {"SIGHUP", SIGHUP},
#endif
};

INSTANTIATE_TEST_SUITE_P(Signals, AppLeaveSignals, ::testing::ValuesIn(LeaveSignals),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST_F(AppStartup, ArgumentsBeyondTheSecondAreIgnored)
{
    TemporaryDirectory directory;
    const std::string screen = directory.file("pic.scr");
    // The temporary stream is closed at the end of the statement, so all 6912 bytes are in the
    // file before the program opens it.
    std::ofstream(screen, std::ios::binary) << std::string(6912, '\0');
    const std::string text = directory.file("text.txt");
    std::ofstream(text, std::ios::binary) << "ab\r\n";
    const std::vector<scripted::Pass> passes{idle()};
    bool tickerTextRead = false;
    scripted::onPassEnd([&](int) {
        // The literal is split because a and b are hex digits and would otherwise extend the \xB1
        // escape. The expected text has B1 in front and no line ending.
        tickerTextRead = programSession().ticker.text ==
            "\xB1"
            "ab";
    });

    EXPECT_EQ(runProgram({screen, text, directory.file("no-such-file"), "--whatever"}, passes), 1);
    EXPECT_TRUE(tickerTextRead);
    EXPECT_TRUE(scripted::errorLines().empty());
}

TEST_F(AppStartup, WithoutArgumentsTheBlankScreenIsShownAndTheDefaultTickerFileRead)
{
    TemporaryDirectory directory;
    std::ofstream(directory.file("tapix.cpp"), std::ios::binary) << "int x;\r\n";
    // The default ticker file is looked up in the working directory, so this must be in place
    // before runProgram.
    CurrentDirectory inside(directory.path());
    const std::vector<scripted::Pass> passes{idle()};
    std::vector<std::uint8_t> shown;
    std::string tickerText;
    scripted::onPassEnd([&](int) {
        shown = framebufferPixels();
        tickerText = programSession().ticker.text;
    });

    runProgram({}, passes);

    // Checked first because the loops index into the vector, which stays empty if no pass ends.
    ASSERT_EQ(shown.size(), std::size_t{ScreenWidth * ScreenHeight});
    // The 256x192 screen at double size covers 512x384 pixels, so y runs from 16 to 399. ASSERT
    // stops at the first wrong pixel instead of reporting thousands.
    for (int y = 16; y < 400; ++y) {
        for (int x = 0; x < 512; ++x) {
            ASSERT_EQ(shown[y * ScreenWidth + x], 7) << "at " << x << "," << y;
        }
    }
    // Markers: paper at white (row 7), ink at black (row 0), whatever was loaded.
    EXPECT_EQ(shown[280 * ScreenWidth + 527], 14);
    // Colour rows are 16 pixels high from y 160, so row 7 starts at 160 + 16 * 7 = 272. Each
    // marker is sampled at two points 8 pixels apart in both directions.
    EXPECT_EQ(shown[272 * ScreenWidth + 519], 14);
    EXPECT_EQ(shown[168 * ScreenWidth + 591], 14);
    EXPECT_EQ(shown[160 * ScreenWidth + 583], 14);
    EXPECT_EQ(tickerText, "\xB1int x;");
}

TEST_F(AppStartup, WithoutATickerFileTheTickerShowsTheTitle)
{
    TemporaryDirectory directory;
    // The directory is empty, so there is no default ticker file to find and the title has to take
    // its place.
    CurrentDirectory inside(directory.path());
    const std::vector<scripted::Pass> passes{idle()};
    std::string tickerText;
    scripted::onPassEnd([&](int) { tickerText = programSession().ticker.text; });

    runProgram({}, passes);

    EXPECT_EQ(tickerText, titleText);
}

TEST_F(AppStartup, TheTitleTextFitsTheTitleLine)
{
    const std::string title = titleText;

    EXPECT_EQ(title.rfind("Tapix v1.3", 0), 0u);
    EXPECT_NE(title.find("Kulem"), std::string::npos);
    // A title of 106 bytes still passes; 107 fails.
    EXPECT_LE(title.size(), 106u);
}

}  // namespace

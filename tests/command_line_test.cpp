// SPDX-License-Identifier: GPL-2.0-or-later
// The whole program's options on the scripted backend: help, version, wrong options, and
// file names that begin with a dash.
#include "support/program_runner.h"
#include "support/temporary_directory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The tests hand an argument list to runProgram, then compare the returned exit status and the
// backend's records: console lines, error lines, video modes and driver calls. The fixture starts
// a fresh process before each test, so what is read back belongs to that test's own run. Two
// parameterized suites build on it, one for options answered on standard output and one for dashed
// names that must get as far as being opened. An empty list of video modes stands for a run that
// ended before any window.
constexpr int EscapeKey = 27;

class CommandLineOptions : public ::testing::Test {
protected:
    void SetUp() override { startFreshProcess(); }
};

struct Answered {
    const char* name;
    std::vector<std::string> arguments;
    const char* firstLine;
};

class CommandLineAnswers : public CommandLineOptions,
                           public ::testing::WithParamInterface<Answered> { };

TEST_P(CommandLineAnswers, OnStandardOutputWithStatusZeroAndNoWindow)
{
    EXPECT_EQ(runProgram(GetParam().arguments), 0);

    // Calling front() on an empty vector is undefined, so this has to stop the test, not just
    // record a failure.
    ASSERT_FALSE(scripted::consoleLines().empty());
    EXPECT_EQ(scripted::consoleLines().front(), GetParam().firstLine);
    EXPECT_TRUE(scripted::errorLines().empty());
    EXPECT_TRUE(scripted::videoModes().empty());
    // Not even the mouse's reset, which would open the window system.
    EXPECT_TRUE(scripted::driverCalls().empty());
}

constexpr const char* Usage = "Usage: tapix [OPTION]... [--] [FILE.scr [TICKER.txt]]";
constexpr const char* Version = "tapix " TAPIX_PROJECT_VERSION;

// FirstOptionDecides ends with an unknown option, yet expects status 0 and the version line: the
// answer must come at --version, before the rest can count.
INSTANTIATE_TEST_SUITE_P(
    Options, CommandLineAnswers,
    ::testing::Values(Answered{"LongHelp", {"--help"}, Usage}, Answered{"ShortHelp", {"-h"}, Usage},
                      Answered{"LongVersion", {"--version"}, Version},
                      Answered{"ShortVersion", {"-V"}, Version},
                      Answered{"FirstOptionDecides", {"--version", "--help", "--bogus"}, Version}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST_F(CommandLineOptions, HelpNamesEveryKeyAndEveryExitStatus)
{
    runProgram({"--help"});

    std::string help;
    // The line breaks put back here let a key below be tied to the start of its line. "\n  2 "
    // with its closing blank, for example, is not satisfied by the entry for 255.
    for (const std::string& line : scripted::consoleLines()) {
        help += line + "\n";
    }
    for (const char* key :
         {"\n  B ",      "\n  I ", "\n  C ",   "\n  P ", "\n  S ", "\n  W ", "\n  Z ",
          "\n  Ctrl+Z ", "Ctrl+Y", "\n  Esc ", "\n  0 ", "\n  1 ", "\n  2 ", "\n  255 ",
          "dropped",     ".scr",   "PNG",      "GIF",    "JPEG",   "BMP",    ".sna",
          ".z80",        ".szx",   ".tap",     ".tzx"}) {
        EXPECT_NE(help.find(key), std::string::npos) << "missing: " << key;
    }
}

TEST_F(CommandLineOptions, VersionNamesTheLicence)
{
    runProgram({"--version"});

    const std::vector<std::string>& lines = scripted::consoleLines();
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[2],
              "License GPLv2+: GNU GPL version 2 or later <https://gnu.org/licenses/gpl.html>.");
}

TEST_F(CommandLineOptions, AnUnknownOptionIsOneLineOnStandardErrorWithStatusTwo)
{
    EXPECT_EQ(runProgram({"-x", "pic.scr"}), 2);

    EXPECT_EQ(
        scripted::errorLines(),
        (std::vector<std::string>{
            "tapix: unknown option '-x' (see tapix --help; a file of that name opens as ./-x)"}));
    EXPECT_TRUE(scripted::consoleLines().empty());
    EXPECT_TRUE(scripted::videoModes().empty());
}

struct FileName {
    const char* name;
    std::vector<std::string> arguments;
    // The name exactly as the error message must quote it, "./" included.
    std::string opened;
};

class CommandLineFileNames : public CommandLineOptions,
                             public ::testing::WithParamInterface<FileName> { };

// Each name is missing, so the line that names the file shows which name was opened.
TEST_P(CommandLineFileNames, OpenAsTheScreenFile)
{
    TemporaryDirectory directory;
    // A relative name is looked up in this empty directory, so none of the cases can exist by
    // chance. Locals are destroyed in reverse order, so this one goes before the directory it
    // refers to.
    CurrentDirectory inside(directory.path());

    EXPECT_EQ(runProgram(GetParam().arguments), 2);

    EXPECT_EQ(scripted::errorLines(),
              (std::vector<std::string>{"tapix: cannot open '" + GetParam().opened +
                                        "': No such file or directory"}));
}

INSTANTIATE_TEST_SUITE_P(
    Names, CommandLineFileNames,
    ::testing::Values(FileName{"DashAfterEndOfOptions", {"--", "-pic.scr"}, "-pic.scr"},
                      FileName{"DotSlashDash", {"./-pic.scr"}, "./-pic.scr"},
                      FileName{"LoneDash", {"-"}, "-"},
                      FileName{"DoubleDashAfterEndOfOptions", {"--", "--"}, "--"},
                      FileName{"HelpAfterEndOfOptions", {"--", "--help"}, "--help"}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST_F(CommandLineOptions, AfterTheScreenFileDashesAreFileNamesAsBefore)
{
    TemporaryDirectory directory;
    const std::string screen = directory.file("-pic.scr");
    // 6912 bytes are a full screen file: 6144 of bitmap and 768 of attributes.
    writeWholeFile(screen, std::string(6912, '\0'));
    writeWholeFile(directory.file("-text.txt"), "ab\r\n");
    CurrentDirectory inside(directory.path());
    const std::vector<scripted::Pass> passes{keyAt(EscapeKey)};

    // Only the first argument is an option here. Had --help still counted after the screen file,
    // the usage would stand on the console and the status would be 0.
    EXPECT_EQ(runProgram({"--", "-pic.scr", "-text.txt", "--help"}, passes), 1);

    EXPECT_TRUE(scripted::errorLines().empty());
    EXPECT_TRUE(scripted::consoleLines().empty());
    EXPECT_EQ(scripted::videoModes(), (std::vector<int>{18, -1}));
}

}  // namespace

// SPDX-License-Identifier: GPL-2.0-or-later
// Tests for the ticker: the logo, loading its text from a file, and the scrolling step.
#include "display/ticker.h"

#include "display/font5x7.h"
#include "display/title.h"
#include "platform/framebuffer.h"
#include "platform/graphics_surface.h"
#include "platform/scripted/scripted_backend.h"
#include "support/dotted_text.h"
#include "support/temporary_directory.h"

#include "support/posix_only.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <future>
#include <memory>
#include <string>
#include <vector>

#if TAPIX_POSIX_MACHINERY
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

using namespace std::string_literals;

// The byte 0xB1, which the step tests see as character 177. It is a string of its own so that text
// can be added with +; inside one literal, a following "ab" would be read as more digits of the
// hex escape.
const std::string Sep = "\xB1";
// The strip's rows run from 427 to 461, both included: 35 rows, five for each of the seven rows of
// a glyph.
constexpr int StripTop = 427;
constexpr int StripBottom = 461;
constexpr int StripRight = 511;
constexpr int Grey = 7;

// The framebuffer is indexed row first, and nothing here checks the range.
int pixel(int x, int y)
{
    return framebuffer().pixels[y][x];
}

// Ticker files in a fresh temporary directory per test.
class TickerFileTest : public testing::Test {
protected:
    // Returns the full path, so that the call can stand directly inside load().
    std::string writeFile(const std::string& name, const std::string& content)
    {
        const std::string path = directory_.file(name);
        writeWholeFile(path, content);
        return path;
    }

    // Takes a plain pointer so that nullptr can be passed on. For load(nullptr) the compiler
    // prefers this overload, since the other needs a std::string built first.
    std::string load(const char* path) { return loadTickerText(path); }
    std::string load(const std::string& path) { return load(path.c_str()); }

    // googletest builds a new fixture object for each test, so no file is left over from one test
    // to the next.
    TemporaryDirectory directory_;
};

// One row of the loading table: the exact bytes written to the file and the exact text expected
// back.
struct LoadCase {
    const char* name;
    std::string content;
    std::string text;
};

// A piece holds at most 254 characters of the file, and each piece that adds anything begins with
// a separator. So 300 characters give 254 + 46 with two separators, and 1000 give 3 * 254 + 238
// with four, a text of 1004 bytes that is longer than its file.
TEST_F(TickerFileTest, EachLineBecomesASeparatorAndItsCharacters)
{
    // Contents with a NUL inside carry the s suffix, which keeps the literal's full length; a
    // conversion from const char* would stop at the NUL. In the carriage return case the piece is
    // cut at its last one, so the first stays in the text and "c\n" is lost.
    const LoadCase Cases[] = {
        {"CR LF line ends", "ab\r\ncd\r\n", Sep + "ab" + Sep + "cd"},
        {"no final line end", "ab\r\ncd", Sep + "ab" + Sep + "cd"},
        {"line feeds alone stay", "ab\ncd\n", Sep + "ab\n" + Sep + "cd\n"},
        {"line feed alone, no final end", "ab\ncd", Sep + "ab\n" + Sep + "cd"},
        {"empty CR LF lines add nothing", "\r\nab\r\n\r\n\r\ncd\r\n", Sep + "ab" + Sep + "cd"},
        {"cut at the last carriage return", "a\rb\rc\n", Sep + "a\rb"},
        {"one byte", "a", Sep + "a"},
        {"a line of 300 characters", std::string(300, 'x') + "\r\n",
         Sep + std::string(254, 'x') + Sep + std::string(46, 'x')},
        {"254 characters leave the line feed to a piece of its own", std::string(254, 'y') + "\n",
         Sep + std::string(254, 'y') + Sep + "\n"},
        {"no line end at all outgrows the file's size", std::string(1000, 'z'),
         Sep + std::string(254, 'z') + Sep + std::string(254, 'z') + Sep + std::string(254, 'z') +
             Sep + std::string(238, 'z')},
        {"a NUL byte ends its piece", "ab\0cd\r\nef\r\n"s, Sep + "ab" + Sep + "ef"},
        {"a line starting with NUL adds nothing", "\0\r\nab\r\n"s, Sep + "ab"},
        {"a NUL hides a later carriage return", "a\0b\rc\n"s, Sep + "a"},
    };
    for (const LoadCase& c : Cases) {
        SCOPED_TRACE(c.name);
        const std::string path = writeFile("text.txt", c.content);

        const std::string text = load(path);

        // Checked first, because the title text would mean that the file was not taken at all.
        ASSERT_NE(text, titleText);
        EXPECT_EQ(text, c.text);
    }
}

// A file with bytes but no visible line counts as loaded: its text is empty and the title does not
// step in. Compare the file of zero bytes in the next test, which does give the title.
TEST_F(TickerFileTest, OnlyEmptyLinesGiveAnEmptyText)
{
    const std::string text = load(writeFile("blank.txt", "\r\n\r\n\r\n"));

    EXPECT_NE(text, titleText);
    EXPECT_EQ(text, "");
}

TEST_F(TickerFileTest, UnusableFilesGiveTheTitleText)
{
    const std::string sub = directory_.file("sub");
    // The directory has to exist, or this case would only repeat the missing file.
    std::filesystem::create_directory(sub);
    const std::string paths[] = {
        writeFile("empty.txt", ""),
        directory_.file("missing.txt"),
        sub,
    };
    for (const std::string& path : paths) {
        EXPECT_EQ(load(path), titleText) << path;
    }
}

#if TAPIX_POSIX_MACHINERY
// On POSIX, opening a FIFO for reading normally blocks until some process opens it for writing.
// The load therefore runs on a thread of its own, and the test waits five seconds for it at most.
TEST_F(TickerFileTest, FifoGivesTheTitleTextWithoutWaitingForAWriter)
{
    const std::string fifo = directory_.file("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);

    auto loading = std::async(std::launch::async, [&] { return loadTickerText(fifo.c_str()); });
    const bool finished = loading.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    // O_NONBLOCK keeps this open from hanging in turn: with no reader present it fails at once
    // instead of waiting for one.
    if (!finished) {
        // Let the blocked open go on, so the test can end.
        close(open(fifo.c_str(), O_WRONLY | O_NONBLOCK));
    }
    // get() waits for the thread without a time limit, so it has to come after the step that frees
    // a blocked reader.
    const std::string text = loading.get();

    EXPECT_TRUE(finished) << "opening the FIFO waited for a writer";
    EXPECT_EQ(text, titleText);
}
#endif

#if TAPIX_POSIX_MACHINERY
// A sparse file of 3 GiB with a line at its start and one at its end: loading reads only
// what can ever be shown, so it neither waits nor takes memory by the file's size.
TEST_F(TickerFileTest, AHugeFileLoadsAtOnceInLittleMemory)
{
    // The braces make the shift happen in off_t; 3 << 30 is more than a 32-bit int can hold.
    constexpr off_t HugeSize = off_t{3} << 30;
    const std::string path = writeFile("huge.txt", "first line\n");
    // Opened without O_TRUNC, so the first line written above survives.
    const int descriptor = open(path.c_str(), O_WRONLY);
    ASSERT_GE(descriptor, 0);
    // "last line\n" is 10 bytes long, so the write ends exactly at 3 GiB. The gap before it reads
    // as zero bytes.
    ASSERT_EQ(pwrite(descriptor, "last line\n", 10, HugeSize - 10), 10);
    close(descriptor);
    // ru_maxrss is the peak of the process so far, not its present use, so the difference below is
    // how far the load raised that peak.
    rusage before{};
    getrusage(RUSAGE_SELF, &before);
    const auto start = std::chrono::steady_clock::now();

    const std::string text = load(path);

    const auto took = std::chrono::steady_clock::now() - start;
    rusage after{};
    getrusage(RUSAGE_SELF, &after);
    EXPECT_LT(took, std::chrono::milliseconds(500));
    constexpr long GrowthLimitKiB = 64 * 1024;
    EXPECT_LT(after.ru_maxrss - before.ru_maxrss, GrowthLimitKiB);
    // The literal is split after the separator because the f of "first" is a hex digit and would
    // otherwise join the escape.
    EXPECT_EQ(text,
              "\xB1"
              "first line\n");
}
#endif

TEST_F(TickerFileTest, DefaultFileIsTheMainSourceInTheCurrentDirectory)
{
    // A named object, so that it lives until the end of the test and covers both loads; an unnamed
    // one would be destroyed at the end of its own statement.
    const CurrentDirectory inside(directory_.path());
    // Loaded before the file is written, so that the same nullptr call is seen both without and
    // with a tapix.cpp.
    const std::string missing = load(nullptr);
    writeFile("tapix.cpp", "int main()\r\n{\r\n");

    const std::string text = load(nullptr);

    EXPECT_EQ(missing, titleText);
    EXPECT_EQ(text, Sep + "int main()" + Sep + "{");
}

TEST_F(TickerFileTest, BinaryDataStaysWithinTheText)
{
    // The sizes crowd around 254, the longest piece, where an error of one byte at a boundary
    // would show.
    const std::size_t Sizes[] = {1, 2, 253, 254, 255, 256, 257, 4096, 65537};
    // A fixed seed gives the same bytes in each run, so a failure can be repeated. The unsigned
    // arithmetic wraps by definition, and the top byte is used because the low bits of such a
    // generator repeat quickly.
    std::uint32_t seed = 2024;
    for (std::size_t size : Sizes) {
        for (int round = 0; round < 3; ++round) {
            std::string content(size, '\0');
            for (char& byte : content) {
                seed = seed * 1664525u + 1013904223u;
                byte = static_cast<char>(seed >> 24);
            }
            // Every few rounds, bias towards line ends, carriage returns and NULs.
            if (round == 2) {
                // This is the third round of each size. The cast keeps the index within 0 to 3
                // where char is signed, since a negative byte would give a negative remainder.
                for (char& byte : content) {
                    byte = "\r\n\0a"[static_cast<unsigned char>(byte) % 4];
                }
            }
            const std::string path = writeFile("binary.bin", content);

            const std::string text = load(path);

            ASSERT_NE(text, titleText) << "size " << size;
            // Twice the size is the most a text can reach: a piece needs at least one byte and
            // adds one separator. A one-byte file shows the limit, as "a" becomes two bytes.
            EXPECT_LE(text.size(), 2 * size) << "size " << size << ", round " << round;
        }
    }
}

// The ticker's step on the framebuffer, its place in the text checked after every pass so
// that any read past the text's end is caught.
class TickerStepTest : public testing::Test {
protected:
    // stripShows() counts on a strip that is blank when the first pass runs, so the reset and the
    // video mode come before any drawing.
    void SetUp() override
    {
        scripted::reset();
        setVideoMode(18);
    }

    // Runs after a failed ASSERT as well, so the ticker is released however the test ended.
    void TearDown() override { releaseTicker(ticker); }

    // Sets the text and the start state but leaves passes_ alone. A test that starts a second text
    // has to set passes_ to zero itself, or stripShows() would expect the dots too far left.
    void start(const std::string& text)
    {
        textLength_ = text.size();
        ticker.text = text;
        prepareTicker(ticker);
    }

    // The position may equal the length, which means the text is used up, but not exceed it. A
    // failing ASSERT only leaves this function, not the calling test.
    void run(int passes)
    {
        for (int i = 0; i < passes; ++i) {
            tickerStep(ticker);
            ASSERT_LE(ticker.state.textPosition, textLength_);
            ++passes_;
        }
    }

    // The characters fetched one after the other, each after its first dot column.
    std::vector<int> fetched(int count)
    {
        std::vector<int> characters;
        // The first character arrives on pass 5 and each further one 30 passes later: five dot
        // columns and a blank one, five passes each. Three characters take 65 passes, and the last
        // has then drawn only its first column.
        run(5);
        characters.push_back(ticker.state.currentCharacter);
        for (int i = 1; i < count; ++i) {
            run(30);
            characters.push_back(ticker.state.currentCharacter);
        }
        return characters;
    }

    // The strip after the passes so far, for characters that began on a blank strip: the
    // column j of character i was drawn at pass 5 + 30i + 5j and has moved left since.
    testing::AssertionResult stripShows(const std::vector<int>& characters) const
    {
        // Holds the whole strip as it should look, so that stray dots are found as well as missing
        // ones.
        std::vector<std::vector<int>> expected(StripBottom - StripTop + 1,
                                               std::vector<int>(StripRight + 1, 0));
        for (std::size_t i = 0; i < characters.size(); ++i) {
            const int code = characters[i];
            for (int j = 0; j < FontGlyphColumns; ++j) {
                const int drawnAt = 5 + 30 * static_cast<int>(i) + 5 * j;
                // A column enters at the right edge and moves one pixel for each pass after that.
                // After 30 passes, column 0 of the first character, drawn on pass 5, stands at 511
                // - 25 = 486.
                const int x = StripRight - (passes_ - drawnAt);
                // Skips columns that are still to come, those that have left on the left side, and
                // codes without a glyph, for which the index into the font would be out of range.
                if (drawnAt > passes_ || x < 0 || code < FontFirstCode || code > FontLastCode) {
                    continue;
                }
                for (int r = 0; r < FontGlyphRows; ++r) {
                    // Bit 7 of a font row is the leftmost dot, so column j is tested with 0x80
                    // shifted right by j.
                    if ((Font5x7[(code - FontFirstCode) * FontGlyphRows + r] & (0x80 >> j)) != 0) {
                        // Dots lie five rows apart; the four rows between them must stay blank.
                        expected[5 * r][x] = Grey;
                    }
                }
            }
        }
        for (int y = StripTop; y <= StripBottom; ++y) {
            for (int x = 0; x <= StripRight; ++x) {
                if (pixel(x, y) != expected[y - StripTop][x]) {
                    return testing::AssertionFailure() << "after " << passes_ << " passes (" << x
                                                       << ", " << y << ") is " << pixel(x, y);
                }
            }
        }
        return testing::AssertionSuccess();
    }

    Ticker ticker;
    // Kept apart from the ticker, so that the bound checked in run() does not depend on the object
    // being tested.
    std::size_t textLength_ = 0;
    // Passes since the strip was blank, from which stripShows() works out each column's place.
    int passes_ = 0;
};

TEST_F(TickerStepTest, FirstDotColumnComesOnTheFifthPass)
{
    start("O");

    // The first four passes only count and move the strip; no dot may appear yet.
    for (int pass = 1; pass <= 4; ++pass) {
        run(1);
        ASSERT_TRUE(stripShows({})) << "pass " << pass;
    }
    run(1);

    // Capital O: rows F8 88 88 88 88 F8 00, so its left column is set in rows 0..5.
    for (int y = StripTop; y <= StripBottom; ++y) {
        // Dots are due at y 427, 432, 437, 442, 447 and 452. The seventh row, at 457, is empty in
        // this glyph.
        const bool dot = (y - StripTop) % 5 == 0 && y < StripTop + 30;
        EXPECT_EQ(pixel(StripRight, y), dot ? Grey : 0) << "y " << y;
    }
    EXPECT_TRUE(stripShows({'O'}));
    // The step leaves the drawing colour set to grey.
    EXPECT_EQ(getColour(), Grey);
}

// The five columns of the first O are drawn on passes 5 to 25 and the blank one falls on pass 30.
// Passes 31 to 34 add nothing, and pass 35 brings the second O.
TEST_F(TickerStepTest, BlankColumnStillTakesFivePasses)
{
    start("OO");

    run(30);
    EXPECT_TRUE(stripShows({'O'}));
    EXPECT_EQ(ticker.state.glyphColumn, 6);
    run(4);
    EXPECT_TRUE(stripShows({'O'}));
    run(1);
    EXPECT_TRUE(stripShows({'O', 'O'}));
}

// A single pass draws no column yet, so each change seen here comes from the move alone. The dots
// at y 426 and 462 lie one row outside the strip and must stay where they are.
TEST_F(TickerStepTest, StripMovesOnePixelLeftEachPass)
{
    start("O");
    setColour(5);
    setPixel(100, 430);
    setPixel(0, 440);
    setPixel(StripRight, 450);
    setPixel(100, 426);
    setPixel(100, 462);

    run(1);

    EXPECT_EQ(pixel(99, 430), 5);
    EXPECT_EQ(pixel(100, 430), 0);
    EXPECT_EQ(pixel(0, 440), 0);
    EXPECT_EQ(pixel(510, 450), 5);
    EXPECT_EQ(pixel(StripRight, 450), 0);  // from x 512, never drawn on
    EXPECT_EQ(pixel(100, 426), 5);
    EXPECT_EQ(pixel(100, 462), 5);
    EXPECT_EQ(pixel(99, 426), 0);
}

// The characters are the codes as fetched, one for each character cell, with 177 for the
// separator.
struct FetchCase {
    const char* name;
    std::string text;
    std::vector<int> characters;
};

// Once a space has been shown, one blank right after it is skipped and the byte after that is
// taken as it is. So "a  \tb" shows a space, drops the second one and then gives the tab as 9. At
// the end of the text a separator comes before it starts again, which makes two in a row for a
// text that begins with one.
TEST_F(TickerStepTest, SpacesTabsAndTheEndOfTheText)
{
    const FetchCase Cases[] = {
        {"three spaces show as two", "a   b", {'a', ' ', ' ', 'b', 177, 'a'}},
        {"two spaces show as one", "a  b", {'a', ' ', 'b', 177, 'a'}},
        {"a tab shows as a space", "a\tb", {'a', ' ', 'b', 177}},
        {"two tabs show as one space", "a\t\tb", {'a', ' ', 'b', 177}},
        {"a line feed after a word stays", "a\nb", {'a', '\n', 'b', 177}},
        {"a line feed after a space goes", "a \nb", {'a', ' ', 'b', 177}},
        {"a byte after a space is taken unchanged", "a  \tb", {'a', ' ', 9, 'b', 177}},
        {"a text ending in two spaces shows one", "ab  ", {'a', 'b', ' ', 177, 'a', 'b'}},
        {"an empty text shows the separator over and over", "", {177, 177, 177, 177}},
        {"a space first is shown", " b", {' ', 'b', 177, ' '}},
        {"a text from a file repeats with two separators",
         Sep + "ab",
         {177, 'a', 'b', 177, 177, 'a'}},
    };
    for (const FetchCase& c : Cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture object, so the pass count and the screen are set back by
        // hand before each.
        passes_ = 0;
        scripted::reset();
        setVideoMode(18);
        start(c.text);

        const std::vector<int> characters = fetched(static_cast<int>(c.characters.size()));

        EXPECT_EQ(characters, c.characters);
        EXPECT_TRUE(stripShows(c.characters));
    }
}

// All progress is kept in ticker.state, so a pause between passes costs nothing. After 15 passes
// columns 1 to 3 are drawn, and the next five passes add the fourth.
TEST_F(TickerStepTest, StoppedTickerGoesOnWithTheNextColumn)
{
    start("AB");
    run(15);
    const TickerState stopped = ticker.state;
    EXPECT_EQ(stopped.glyphColumn, 3);
    EXPECT_EQ(stopped.passCounter, 0);
    EXPECT_EQ(stopped.textPosition, 1u);
    EXPECT_EQ(stopped.currentCharacter, 'A');

    run(5);
    EXPECT_TRUE(stripShows({'A'}));
    EXPECT_EQ(ticker.state.glyphColumn, 4);
}

// With no scratch image a step changes neither the strip nor the state: ten passes would otherwise
// have drawn two columns.
TEST_F(TickerStepTest, WithoutScratchImageTheTickerStandsStill)
{
    start("O");
    ticker.scratchImage.reset();
    setColour(5);
    setPixel(100, 430);

    run(10);

    EXPECT_EQ(pixel(100, 430), 5);
    EXPECT_EQ(pixel(99, 430), 0);
    EXPECT_EQ(pixel(StripRight, StripTop), 0);
    EXPECT_EQ(ticker.state.passCounter, 0);
    EXPECT_EQ(ticker.state.glyphColumn, 6);
}

// Pass 37 is two passes beyond the second character's first column, so the state has moved on
// before it is set again. Column 6 is the state after a blank column, which makes the next column
// due fetch a character; -1 stands for none fetched so far.
TEST_F(TickerStepTest, PrepareSetsTheStartState)
{
    start("xyz");
    run(37);

    prepareTicker(ticker);

    ASSERT_NE(ticker.scratchImage, nullptr);
    EXPECT_EQ(ticker.state.passCounter, 0);
    EXPECT_EQ(ticker.state.glyphColumn, 6);
    EXPECT_EQ(ticker.state.textPosition, 0u);
    EXPECT_EQ(ticker.state.currentCharacter, -1);
}

TEST_F(TickerStepTest, LogoSpellsTapixOnTheStrip)
{
    drawLogo();

    // The letters stand 30 pixels apart, the width of a ticker character. The first four are
    // checked one by one because the last argument differs for each.
    EXPECT_TRUE(dottedTextAt(30, StripTop, "T", 5, 12));
    EXPECT_TRUE(dottedTextAt(60, StripTop, "A", 5, 14));
    EXPECT_TRUE(dottedTextAt(90, StripTop, "P", 5, 10));
    EXPECT_TRUE(dottedTextAt(120, StripTop, "I", 5, 9));
    EXPECT_TRUE(dottedTextAt(150, StripTop, "X by Kulem >", 5, 15));
    // Twelve characters from x 150 end at 510, so columns 510 and 511 must be blank, as must 0 and
    // 29 on the left. The rows include one above and one below the strip.
    for (int y = StripTop - 1; y <= StripBottom + 1; ++y) {
        for (int x : {0, 29, 510, 511}) {
            EXPECT_EQ(pixel(x, y), 0) << "(" << x << ", " << y << ")";
        }
    }
}

}  // namespace

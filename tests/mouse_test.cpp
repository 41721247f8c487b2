// SPDX-License-Identifier: GPL-2.0-or-later
// Tests of the mouse wrapper against the recording interrupt 33h driver of the scripted backend.
#include "input/mouse.h"

#include "platform/graphics_surface.h"
#include "platform/scripted/scripted_backend.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

// One driver call as it was sent.
struct SentCall {
    // The expected lists in this file fill these members by position, as {ax, bx, cx, dx, shape},
    // so changing their order would silently change what each list means. Members left out of a
    // list count as zero or null and are compared like the rest.
    std::uint16_t ax = 0;
    std::uint16_t bx = 0;
    std::uint16_t cx = 0;
    std::uint16_t dx = 0;
    // Compared by address, not by contents: a copy of the same shape at another address would not
    // be equal. Null stands for a call without a shape.
    const std::uint16_t* shape = nullptr;

    // Compares all five members, so a call with the right function number still fails when a
    // register the test did not list holds something other than zero.
    bool operator==(const SentCall&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// SentCall. Without it a failed comparison would print the raw bytes of the struct.
void PrintTo(const SentCall& call, std::ostream* out)
{
    *out << "{ax " << call.ax << ", bx " << call.bx << ", cx " << call.cx << ", dx " << call.dx
         << (call.shape != nullptr ? ", shape" : "") << "}";
}

// Copies the driver's log from index `first` to its end. The result is empty when `first` equals
// the length of the log, which is how a test sees that nothing was sent. Passing 0 also includes
// the calls of the constructor.
std::vector<SentCall> sentFrom(std::size_t first)
{
    std::vector<SentCall> sent;
    const auto& calls = scripted::driverCalls();
    for (std::size_t i = first; i < calls.size(); ++i) {
        sent.push_back({calls[i].ax, calls[i].bx, calls[i].cx, calls[i].dx, calls[i].shape});
    }
    return sent;
}

// Gives one length per recorded wait, in order, so comparing with {200} checks both that there was
// a single wait and how long it lasted.
std::vector<int> waitLengths()
{
    std::vector<int> lengths;
    for (const scripted::Wait& wait : scripted::waits()) {
        lengths.push_back(wait.milliseconds);
    }
    return lengths;
}

// Only four words are given and the other 28 are zero. The contents do not matter, since the test
// compares the pointer; the array has static storage, so the address stays valid for the operation
// table and for the recorded call.
const std::array<std::uint16_t, 32> TestShape = {0xFFFF, 0x7FFF, 0x3FFF, 0x1FFF};

// A fresh machine and a fresh mouse; calls() shows only what happened after construction.
class MouseTest : public ::testing::Test {
protected:
    // The scripted backend is state shared by the whole program, so it is reset before a test,
    // giving an empty driver log at index 0, and again afterwards so that nothing set here reaches
    // a later test.
    void SetUp() override { scripted::reset(); }
    void TearDown() override { scripted::reset(); }

    // Builds the mouse and notes how long the driver log is afterwards, which is where calls()
    // starts. Call it before calls(); otherwise constructionEnd is still 0 and the whole log comes
    // back. A second call in one test would destroy the first mouse.
    Mouse& makeMouse(MouseUnits units)
    {
        // The mode has to be set before the mouse is built, because in pixels the constructor
        // takes its limits from the video mode in force at that moment.
        if (units == MouseUnits::Pixels) {
            setVideoMode(VideoModeGraphics);
        }
        mouse.emplace(units);
        constructionEnd = scripted::driverCalls().size();
        return *mouse;
    }

    // Button presses and pointer moves made through scripted::driver() do not show up here; only
    // calls sent to the driver do. Tests that expect an empty list while a button is held depend
    // on that.
    std::vector<SentCall> calls() const { return sentFrom(constructionEnd); }

    // Optional because the constructor already talks to the driver: it must run after the reset in
    // SetUp, and with the units the test chooses.
    std::optional<Mouse> mouse;
    std::size_t constructionEnd = 0;
};

// --- Construction ---------------------------------------------------------------------

TEST_F(MouseTest, ConstructionInCellsResetsAndSetsUpTheDriver)
{
    // The order counts, since whole vectors are compared. One cell is 8 driver units, so the
    // limits are 639 * 8 = 5112 and 199 * 8 = 1592.
    const std::vector<SentCall> expected = {
        {0, 0, 0, 0},     // reset
        {10, 1, 0, 7},    // hardware text cursor, scan lines 0..7
        {7, 0, 0, 5112},  // 639 cells wide
        {8, 0, 0, 1592},  // 199 cells high
        {15, 0, 15, 15},  // mickey ratio
        {19, 0, 0, 1},    // double-speed threshold
    };

    // Built directly instead of through makeMouse, because here the constructor's own calls are
    // the subject. SetUp has just emptied the log, so sentFrom(0) holds those calls and nothing
    // else.
    const Mouse cells(MouseUnits::Cells);

    EXPECT_EQ(sentFrom(0), expected);
    EXPECT_EQ(cells.units, MouseUnits::Cells);
    EXPECT_EQ(cells.cursorShown, 0);
    EXPECT_EQ(cells.x, 0);
    EXPECT_EQ(cells.y, 0);
    EXPECT_EQ(cells.left, 0);
    EXPECT_EQ(cells.middle, 0);
    EXPECT_EQ(cells.right, 0);
    // Asks the scripted driver for the limits it now holds, so the test covers their effect as
    // well as the registers that were sent.
    EXPECT_EQ(scripted::driver().xMin(), 0);
    EXPECT_EQ(scripted::driver().xMax(), 5112);
    EXPECT_EQ(scripted::driver().yMin(), 0);
    EXPECT_EQ(scripted::driver().yMax(), 1592);
}

TEST_F(MouseTest, ConstructionInPixelsTakesTheLimitsFromTheVideoMode)
{
    // Compared with cells, the list below has no function 10 call, and the limits 639 and 479 are
    // sent unscaled.
    setVideoMode(VideoModeGraphics);
    const std::vector<SentCall> expected = {
        {0, 0, 0, 0}, {7, 0, 0, 639}, {8, 0, 0, 479}, {15, 0, 15, 15}, {19, 0, 0, 1},
    };

    const Mouse pixels(MouseUnits::Pixels);

    EXPECT_EQ(sentFrom(0), expected);
    EXPECT_EQ(pixels.units, MouseUnits::Pixels);
    EXPECT_EQ(pixels.cursorShown, 0);
}

TEST_F(MouseTest, UnknownUnitsStopAfterTheResetAndNeverMoveThePosition)
{
    // The value 2 is used as a unit that is neither cells nor pixels. Such a mouse still polls and
    // counts clicks, but sends no set-up after the reset and leaves x and y alone.
    const auto odd = static_cast<MouseUnits>(2);
    Mouse& other = makeMouse(odd);
    // The pointer is moved off the origin so that x and y still being 0 at the end proves they
    // were not written.
    scripted::driver().movePointer(100, 50);
    scripted::driver().pressButton(MouseButtonBit::Left);

    other.readState();
    const ClickKind click = other.pressClick(MouseLeft);

    // Taken from index 0, so the list starts with the constructor's reset. Then come one poll from
    // readState and two press counts from pressClick, one before its wait and one after.
    EXPECT_EQ(sentFrom(0),
              (std::vector<SentCall>{{0, 0, 0, 0}, {3, 0, 0, 0}, {5, 0, 0, 0}, {5, 0, 0, 0}}));
    EXPECT_EQ(other.units, odd);
    EXPECT_EQ(other.left, 1);
    EXPECT_EQ(click, ClickKind::Single);
    EXPECT_EQ(other.x, 0);
    EXPECT_EQ(other.y, 0);
}

TEST_F(MouseTest, NoDriverPrintsTheMessageAndEndsWithMinusOne)
{
    scripted::setDriverPresent(false);

    // The constructor ends the program when there is no driver. The 0 returned by the lambda would
    // become the status if construction came back normally, so -1 shows that it did not.
    const int status = scripted::runCatchingExit([] {
        const Mouse absent(MouseUnits::Cells);
        return 0;
    });

    EXPECT_EQ(status, -1);
    EXPECT_EQ(scripted::consoleLines(), std::vector<std::string>{"Mouse not installed !"});
    // The reset is the only call: nothing more is sent once it has found no driver. The next check
    // shows that no video mode was set on the way out either.
    EXPECT_EQ(sentFrom(0), (std::vector<SentCall>{{0, 0, 0, 0}}));
    EXPECT_TRUE(scripted::videoModes().empty());
}

// --- Registers of every operation -----------------------------------------------------

struct OperationCase {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char* name;
    MouseUnits units;
    std::function<void(Mouse&)> operate;
    // Calls made after construction, in order. An empty list states that the operation must not
    // reach the driver at all.
    std::vector<SentCall> expected;
};

void PrintTo(const OperationCase& operation, std::ostream* out)
{
    *out << operation.name;
}

class MouseOperationTest : public MouseTest,
                           public ::testing::WithParamInterface<OperationCase> { };

TEST_P(MouseOperationTest, SendsExactlyTheListedRegisters)
{
    const OperationCase& operation = GetParam();
    Mouse& subject = makeMouse(operation.units);

    operation.operate(subject);

    EXPECT_EQ(calls(), operation.expected);
}

// Cells are multiplied by 8 where a value is a position: setPosition(79, 59) sends 632 and 472,
// and setLimits(1, 2, 3, 4) sends columns 8..24, then rows 16..32, its arguments being left, top,
// right, bottom. The entries named Unscaled show cursor shapes, hot spots and speeds passing
// through unchanged even in cells.
const std::vector<OperationCase> OperationCases = {
    {"ShowCells", MouseUnits::Cells, [](Mouse& m) { m.showCursor(); }, {{1, 0, 0, 0}}},
    {"ShowThenHidePixels",
     MouseUnits::Pixels,
     [](Mouse& m) {
         // The show has to come first: hiding a cursor that is not shown sends nothing, so a lone
         // hideCursor would leave the list empty.
         m.showCursor();
         m.hideCursor();
     },
     {{1, 0, 0, 0}, {2, 0, 0, 0}}},
    {"ReadStateCells", MouseUnits::Cells, [](Mouse& m) { m.readState(); }, {{3, 0, 0, 0}}},
    {"SetPositionCells",
     MouseUnits::Cells,
     [](Mouse& m) { m.setPosition(79, 59); },
     {{4, 0, 632, 472}}},
    {"SetPositionPixels",
     MouseUnits::Pixels,
     [](Mouse& m) { m.setPosition(79, 59); },
     {{4, 0, 79, 59}}},
    {"PressClickCells",
     MouseUnits::Cells,
     [](Mouse& m) { m.pressClick(MouseRight); },
     {{5, 1, 0, 0}}},
    {"ReleaseClickPixels",
     MouseUnits::Pixels,
     [](Mouse& m) { m.releaseClick(MouseMiddle); },
     {{6, 2, 0, 0}}},
    {"SetLimitsCells",
     MouseUnits::Cells,
     [](Mouse& m) { m.setLimits(1, 2, 3, 4); },
     {{7, 0, 8, 24}, {8, 0, 16, 32}}},
    {"SetLimitsPixels",
     MouseUnits::Pixels,
     [](Mouse& m) { m.setLimits(1, 2, 3, 4); },
     {{7, 0, 1, 3}, {8, 0, 2, 4}}},
    {"GraphicsCursorCellsUnscaled",
     MouseUnits::Cells,
     [](Mouse& m) { m.setGraphicsCursor(TestShape.data(), 3, 4); },
     {{9, 3, 4, 0, TestShape.data()}}},
    {"TextCursorCellsUnscaled",
     MouseUnits::Cells,
     [](Mouse& m) { m.setTextCursor(0, 6, 7); },
     {{10, 0, 6, 7}}},
    {"TextCursorPixels",
     MouseUnits::Pixels,
     [](Mouse& m) { m.setTextCursor(1, 6, 7); },
     {{10, 1, 6, 7}}},
    {"MickeyRatioCellsUnscaled",
     MouseUnits::Cells,
     [](Mouse& m) { m.setMickeyRatio(16, 8); },
     {{15, 0, 16, 8}}},
    {"DoubleSpeedPixels",
     MouseUnits::Pixels,
     [](Mouse& m) { m.setDoubleSpeedThreshold(32); },
     {{19, 0, 0, 32}}},
    {"DoubleSpeedCellsUnscaled",
     MouseUnits::Cells,
     [](Mouse& m) { m.setDoubleSpeedThreshold(32); },
     {{19, 0, 0, 32}}},
    {"ButtonStateNoCall", MouseUnits::Cells, [](Mouse& m) { m.buttonState(MouseLeft); }, {}},
};

INSTANTIATE_TEST_SUITE_P(Mouse, MouseOperationTest, ::testing::ValuesIn(OperationCases),
                         [](const ::testing::TestParamInfo<OperationCase>& caseInfo) {
                             return std::string(caseInfo.param.name);
                         });

TEST_F(MouseTest, ActivatePointerShowsThePointerAndSetsSixteenMickeys)
{
    Mouse& cells = makeMouse(MouseUnits::Cells);
    const std::size_t before = scripted::driverCalls().size();

    activatePointer(cells);

    // Construction had set the ratio to 15, 15, so the 16, 16 seen here comes from
    // activatePointer, which shows the pointer first and then changes the ratio.
    EXPECT_EQ(sentFrom(before), (std::vector<SentCall>{{1, 0, 0, 0}, {15, 0, 16, 16}}));
    EXPECT_EQ(cells.cursorShown, 1);
}

// --- Showing and hiding ---------------------------------------------------------------

TEST_F(MouseTest, ShowAndHideAreCountedSoTheDriverSeesEachOnce)
{
    Mouse& cells = makeMouse(MouseUnits::Cells);

    // The count runs 0, 1, 1, 0, 0 over these five calls. The first hide must not push it below
    // zero, or the following show would not bring it to 1. Just the steps from 0 to 1 and from 1
    // to 0 reach the driver.
    cells.hideCursor();
    cells.showCursor();
    cells.showCursor();
    // Copied now, because the two hides below change the member before the checks run.
    const std::int16_t shownAfterShows = cells.cursorShown;
    cells.hideCursor();
    cells.hideCursor();

    EXPECT_EQ(calls(), (std::vector<SentCall>{{1, 0, 0, 0}, {2, 0, 0, 0}}));
    EXPECT_EQ(shownAfterShows, 1);
    EXPECT_EQ(cells.cursorShown, 0);
    EXPECT_FALSE(scripted::driver().pointerShown());
}

// --- Polling --------------------------------------------------------------------------

struct StatusCase {
    // Bit value 1 is left, 2 is right and 4 is middle, so 5 means left and middle. The flags that
    // follow are listed as left, right, middle.
    std::uint16_t held;  // driver button bits
    std::int16_t left;
    std::int16_t right;
    std::int16_t middle;
};

class MouseStatusTest : public MouseTest, public ::testing::WithParamInterface<StatusCase> { };

TEST_P(MouseStatusTest, ButtonStatusSetsTheMatchingFlags)
{
    const StatusCase& status = GetParam();
    Mouse& cells = makeMouse(MouseUnits::Cells);
    // Turns the mask into separate presses: for 6 the left button is skipped, then right and
    // middle are pressed. The scripted driver builds the status word that readState receives.
    for (const MouseButtonBit bit :
         {MouseButtonBit::Left, MouseButtonBit::Right, MouseButtonBit::Middle}) {
        if ((status.held & buttonBits(bit)) != 0) {
            scripted::driver().pressButton(bit);
        }
    }
    cells.middle = 1;  // a flag left over from an earlier poll must not survive

    cells.readState();

    EXPECT_EQ(cells.left, status.left);
    EXPECT_EQ(cells.right, status.right);
    EXPECT_EQ(cells.middle, status.middle);
}

// The values 0 to 7 cover each combination of the three buttons.
INSTANTIATE_TEST_SUITE_P(Mouse, MouseStatusTest,
                         ::testing::Values(StatusCase{0, 0, 0, 0}, StatusCase{1, 1, 0, 0},
                                           StatusCase{2, 0, 1, 0}, StatusCase{3, 1, 1, 0},
                                           StatusCase{4, 0, 0, 1}, StatusCase{5, 1, 0, 1},
                                           StatusCase{6, 0, 1, 1}, StatusCase{7, 1, 1, 1}),
                         [](const ::testing::TestParamInfo<StatusCase>& caseInfo) {
                             return "Status" + std::to_string(caseInfo.param.held);
                         });

struct StatusWordCase {
    std::uint16_t status;
    std::int16_t left;
    std::int16_t right;
    std::int16_t middle;
};

// decodeButtonStatus needs only the word, so neither a mouse nor the scripted driver is set up
// here. That allows words with bits beyond the three buttons.
class MouseStatusWordTest : public ::testing::TestWithParam<StatusWordCase> { };

TEST_P(MouseStatusWordTest, OnlyWholeValuesOneToSevenNameButtons)
{
    const StatusWordCase& word = GetParam();

    const ButtonFlags flags = decodeButtonStatus(word.status);

    EXPECT_EQ(flags.left, word.left);
    EXPECT_EQ(flags.right, word.right);
    EXPECT_EQ(flags.middle, word.middle);
}

// The word is matched as a whole and not masked. 9 contains the bit of the left button, yet gives
// no flag; masking with 7 would turn 9 and 0x8001 into left, and 0x000F and 0xFFFF into all three.
INSTANTIATE_TEST_SUITE_P(Mouse, MouseStatusWordTest,
                         ::testing::Values(StatusWordCase{3, 1, 1, 0}, StatusWordCase{6, 0, 1, 1},
                                           StatusWordCase{8, 0, 0, 0}, StatusWordCase{9, 0, 0, 0},
                                           StatusWordCase{0x000F, 0, 0, 0},
                                           StatusWordCase{0x8001, 0, 0, 0},
                                           StatusWordCase{0xFFFF, 0, 0, 0}),
                         [](const ::testing::TestParamInfo<StatusWordCase>& caseInfo) {
                             return "Status" + std::to_string(caseInfo.param.status);
                         });

struct PositionCase {
    const char* name;
    MouseUnits units;
    int driverX;
    int driverY;
    std::int16_t x;
    std::int16_t y;
};

class MousePositionTest : public MouseTest, public ::testing::WithParamInterface<PositionCase> { };

TEST_P(MousePositionTest, ReadStateConvertsTheDriverPosition)
{
    const PositionCase& position = GetParam();
    Mouse& subject = makeMouse(position.units);
    scripted::driver().movePointer(position.driverX, position.driverY);

    subject.readState();

    EXPECT_EQ(subject.x, position.x);
    EXPECT_EQ(subject.y, position.y);
}

// In cells the driver position is divided by 8 and rounded down: 639 gives 79, 479 gives 59, 15
// gives 1. The limit case uses the largest position the constructor allows, 5112 / 8 = 639 and
// 1592 / 8 = 199.
INSTANTIATE_TEST_SUITE_P(
    Mouse, MousePositionTest,
    ::testing::Values(PositionCase{"CellsFarCorner", MouseUnits::Cells, 639, 479, 79, 59},
                      PositionCase{"CellsRoundsDown", MouseUnits::Cells, 15, 8, 1, 1},
                      PositionCase{"CellsLimit", MouseUnits::Cells, 5112, 1592, 639, 199},
                      PositionCase{"PixelsUnchanged", MouseUnits::Pixels, 639, 479, 639, 479}),
    [](const ::testing::TestParamInfo<PositionCase>& caseInfo) {
        return std::string(caseInfo.param.name);
    });

TEST_F(MouseTest, ButtonStateReadsTheLastPollUntilTheNextOne)
{
    Mouse& cells = makeMouse(MouseUnits::Cells);
    scripted::driver().pressButton(MouseButtonBit::Right);
    cells.readState();

    // The button goes up without a poll, so buttonState must still answer from the flags of the
    // earlier readState. The two answers are saved here because the next poll overwrites those
    // flags.
    scripted::driver().releaseButton(MouseButtonBit::Right);
    const std::int16_t rightBeforePoll = cells.buttonState(MouseRight);
    const std::int16_t leftBeforePoll = cells.buttonState(MouseLeft);
    cells.readState();

    EXPECT_EQ(rightBeforePoll, 1);
    EXPECT_EQ(leftBeforePoll, 0);
    EXPECT_EQ(cells.buttonState(MouseRight), 0);
    // Indexes outside 0..2 answer -1, which callers can tell apart from 0, a button that is up.
    EXPECT_EQ(cells.buttonState(3), -1);
    EXPECT_EQ(cells.buttonState(-1), -1);
}

TEST_F(MouseTest, ButtonStateMapsIndexesToLeftRightMiddle)
{
    Mouse& cells = makeMouse(MouseUnits::Cells);
    // Flags are written directly, without a poll. Right alone is 0, so mixing up index 1 with
    // either of the other two would show.
    cells.left = 1;
    cells.right = 0;
    cells.middle = 1;

    EXPECT_EQ(cells.buttonState(0), 1);
    EXPECT_EQ(cells.buttonState(1), 0);
    EXPECT_EQ(cells.buttonState(2), 1);
}

TEST_F(MouseTest, WaitUntilReleasedReturnsAtOnceWhenTheLastPollSawNoButton)
{
    Mouse& cells = makeMouse(MouseUnits::Cells);
    scripted::driver().pressButton(MouseButtonBit::Left);  // held, but not yet polled

    cells.waitUntilReleased(MouseLeft);

    // Not a single poll is sent although the button is down: the wait starts from the last known
    // flags, so a caller needs a fresh readState before it.
    EXPECT_TRUE(calls().empty());
}

TEST_F(MouseTest, WaitUntilReleasedPollsUntilTheButtonIsUp)
{
    Mouse& cells = makeMouse(MouseUnits::Cells);
    scripted::driver().pressButton(MouseButtonBit::Left);
    cells.readState();
    // Released before the wait begins, since nothing would release the button while
    // waitUntilReleased is polling and the loop would not end.
    scripted::driver().releaseButton(MouseButtonBit::Left);
    const std::size_t afterFirstPoll = scripted::driverCalls().size();

    cells.waitUntilReleased(MouseLeft);

    // The stored flag still says pressed, so one poll is needed to see the release, and it is also
    // the last.
    EXPECT_EQ(sentFrom(afterFirstPoll), (std::vector<SentCall>{{3, 0, 0, 0}}));
    EXPECT_EQ(cells.left, 0);
}

// --- Clicks ---------------------------------------------------------------------------

struct Point {
    int x;
    int y;
};

// One run of pressClick. Points are in driver units, while the expected x and y are in cells.
struct ClickCase {
    const char* name;
    std::vector<Point> pressesBefore;      // counted before pressClick looks
    std::vector<Point> pressesDuringWait;  // made during its 200 ms wait
    ClickKind kind;
    std::int16_t x;
    std::int16_t y;
    std::vector<int> waits;
    // Number of function 5 calls: 1 when the first count settles the matter without a wait, 2 when
    // it is followed by the wait and a second count.
    std::size_t driverCalls;
};

void PrintTo(const ClickCase& click, std::ostream* out)
{
    *out << click.name;
}

// A complete press and release of the left button. The pointer moves first, so that the driver
// registers the press at this point.
void tap(Point point)
{
    scripted::driver().movePointer(point.x, point.y);
    scripted::driver().pressButton(MouseButtonBit::Left);
    scripted::driver().releaseButton(MouseButtonBit::Left);
}

class MouseClickTest : public MouseTest, public ::testing::WithParamInterface<ClickCase> { };

TEST_P(MouseClickTest, PressClickCountsPressesAcrossTheWait)
{
    const ClickCase& click = GetParam();
    Mouse& cells = makeMouse(MouseUnits::Cells);
    for (const Point point : click.pressesBefore) {
        tap(point);
    }
    const std::vector<Point> later = click.pressesDuringWait;
    // The handler is stored and runs later, from inside pressClick, so it holds its own copy of
    // the points. The presses therefore fall between the two counts.
    scripted::onWait([later](int) {
        for (const Point point : later) {
            tap(point);
        }
    });

    const ClickKind kind = cells.pressClick(MouseLeft);

    EXPECT_EQ(kind, click.kind);
    EXPECT_EQ(cells.x, click.x);
    EXPECT_EQ(cells.y, click.y);
    EXPECT_EQ(waitLengths(), click.waits);
    EXPECT_EQ(calls(), std::vector<SentCall>(click.driverCalls, SentCall{5, 0, 0, 0}));
    EXPECT_EQ(cells.left, 0);  // clicks leave the flags to readState
}

// Exactly one press in the first count starts the wait. None more gives a single click at 100 / 8
// = 12, 50 / 8 = 6; one more gives a double click at the later point, 25, 20; two more give a
// single click at the first point again. Two presses already counted give no click, no wait and an
// unchanged position.
INSTANTIATE_TEST_SUITE_P(
    Mouse, MouseClickTest,
    ::testing::Values(
        ClickCase{"NoPress", {}, {}, ClickKind::None, 0, 0, {}, 1},
        ClickCase{
            "TwoPressesAlreadyCounted", {{100, 50}, {200, 160}}, {}, ClickKind::None, 0, 0, {}, 1},
        ClickCase{"OnePressAlone", {{100, 50}}, {}, ClickKind::Single, 12, 6, {200}, 2},
        ClickCase{
            "SecondPressInTheWait", {{100, 50}}, {{200, 160}}, ClickKind::Double, 25, 20, {200}, 2},
        ClickCase{"TwoMorePressesInTheWait",
                  {{100, 50}},
                  {{200, 160}, {300, 240}},
                  ClickKind::Single,
                  12,
                  6,
                  {200},
                  2}),
    [](const ::testing::TestParamInfo<ClickCase>& caseInfo) {
        return std::string(caseInfo.param.name);
    });

TEST_F(MouseTest, ReleaseClickCountsReleasesOfTheGivenButton)
{
    Mouse& pixels = makeMouse(MouseUnits::Pixels);
    scripted::driver().movePointer(100, 50);
    scripted::driver().pressButton(MouseButtonBit::Right);
    scripted::driver().releaseButton(MouseButtonBit::Right);
    // Done by hand because tap() works the left button. The second release falls in the wait,
    // which makes the click double and moves the position to 200, 160, unscaled in pixels.
    scripted::onWait([](int) {
        scripted::driver().movePointer(200, 160);
        scripted::driver().pressButton(MouseButtonBit::Right);
        scripted::driver().releaseButton(MouseButtonBit::Right);
    });

    const ClickKind kind = pixels.releaseClick(MouseRight);

    EXPECT_EQ(kind, ClickKind::Double);
    EXPECT_EQ(pixels.x, 200);
    EXPECT_EQ(pixels.y, 160);
    EXPECT_EQ(calls(), (std::vector<SentCall>{{6, 1, 0, 0}, {6, 1, 0, 0}}));
    EXPECT_EQ(waitLengths(), std::vector<int>{200});
}

}  // namespace

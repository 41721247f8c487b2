// SPDX-License-Identifier: GPL-2.0-or-later
// Tests of the emulated interrupt 33h mouse driver.
#include "platform/mouse_driver_emulation.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// Exercises an emulated interrupt 33h driver from both sides: the tests act as the device by
// moving the pointer and pressing buttons, and as the program by sending a function number in AX
// and reading the registers that come back. This helper makes one such call with the shape pointer
// null and returns the registers as the driver left them. All state lives in the driver object, so
// the order of events and calls matters: asking for press data clears its count, and a poll uses
// up a finished tap.
MouseRegisters call(EmulatedMouseDriver& driver, std::uint16_t ax, std::uint16_t bx = 0,
                    std::uint16_t cx = 0, std::uint16_t dx = 0)
{
    MouseRegisters registers{ax, bx, cx, dx, nullptr};
    driver.call(registers);
    return registers;
}

// Function 3, buttons only. The poll changes the driver, since a finished tap is reported once, so
// two calls in a row may give different answers.
std::uint16_t polledButtons(EmulatedMouseDriver& driver)
{
    return call(driver, 3).bx;
}

// One call to a fresh driver and every register of its answer.
struct FreshCallCase {
    const char* name;
    bool present;
    MouseRegisters sent;
    MouseRegisters answer;
};

const FreshCallCase FreshCalls[] = {
    // Present, with three buttons.
    {"ResetAnswersPresentWithThreeButtons", true, {0, 0, 0, 0}, {0xFFFF, 3, 0, 0}},
    // Until the device reports a position the pointer stands in the middle of the screen.
    {"PointerStartsInTheMiddle", true, {3, 0, 0, 0}, {3, 0, 320, 240}},
    // Without a driver the interrupt leaves every register alone, so reset reads AX = 0.
    {"AbsentDriverAnswersResetWithZero", false, {0, 0x1111, 0, 0}, {0, 0x1111, 0, 0}},
    {"AbsentDriverLeavesOtherCallsAlone",
     false,
     {3, 0x1234, 0x5678, 0x9ABC},
     {3, 0x1234, 0x5678, 0x9ABC}},
};

TEST(MouseDriverEmulation, AFreshDriverAnswersEachCallExactly)
{
    for (const FreshCallCase& c : FreshCalls) {
        SCOPED_TRACE(c.name);
        EmulatedMouseDriver driver(c.present);
        // The driver writes its answer over the registers it is given, so it gets a copy and the
        // table row stays intact.
        MouseRegisters registers = c.sent;

        driver.call(registers);

        EXPECT_EQ(registers.ax, c.answer.ax);
        EXPECT_EQ(registers.bx, c.answer.bx);
        EXPECT_EQ(registers.cx, c.answer.cx);
        EXPECT_EQ(registers.dx, c.answer.dx);
    }
}

TEST(MouseDriverEmulation, ResetRestoresTheDefaults)
{
    EmulatedMouseDriver driver;
    call(driver, 1);
    // Functions 7 and 8 set the horizontal and vertical limits, lowest in CX and highest in DX.
    // They have to be widened before the move, or the pointer would stop at 639,479.
    call(driver, 7, 0, 0, 5112);
    call(driver, 8, 0, 0, 1592);
    driver.movePointer(1000, 1000);
    call(driver, 15, 0, 15, 15);
    call(driver, 19, 0, 0, 1);
    driver.pressButton(MouseButtonBit::Left);
    // The finished tap leaves a press count, a release count and a button for the next poll to
    // report; the reset has to drop all three.
    driver.releaseButton(MouseButtonBit::Left);

    call(driver, 0);

    EXPECT_FALSE(driver.pointerShown());
    EXPECT_EQ(driver.xMin(), 0);
    EXPECT_EQ(driver.xMax(), 639);
    EXPECT_EQ(driver.yMin(), 0);
    EXPECT_EQ(driver.yMax(), 479);
    EXPECT_EQ(driver.mickeysX(), 8);
    EXPECT_EQ(driver.mickeysY(), 16);
    EXPECT_EQ(driver.doubleSpeedThreshold(), 64);
    EXPECT_EQ(call(driver, 5, 0).bx, 0);
    EXPECT_EQ(call(driver, 6, 0).bx, 0);
    EXPECT_EQ(polledButtons(driver), 0);
}

// Reset restores the limits but does not centre the pointer. 100,50 lies inside the default limits
// and stays, while 1000,1000 is pulled to their edge at 639,479.
TEST(MouseDriverEmulation, ResetKeepsThePointerWhereTheDeviceHasIt)
{
    EmulatedMouseDriver onScreen;
    onScreen.movePointer(100, 50);
    EmulatedMouseDriver beyond;
    call(beyond, 7, 0, 0, 5112);
    call(beyond, 8, 0, 0, 1592);
    beyond.movePointer(1000, 1000);

    call(onScreen, 0);
    call(beyond, 0);

    EXPECT_EQ(onScreen.pointerX(), 100);
    EXPECT_EQ(onScreen.pointerY(), 50);
    EXPECT_EQ(beyond.pointerX(), 639);
    EXPECT_EQ(beyond.pointerY(), 479);
}

// The steps follow a counter that shows the pointer at 0 and hides it below. Reset leaves it at
// -1, the first show lifts it to 0 and the second changes nothing, so one hide is enough to hide
// it again. Two hides in a row take it to -2, and the first show after them reaches only -1.
TEST(MouseDriverEmulation, ShowNeverGoesAboveZeroAndEachHideNeedsAShow)
{
    struct Step {
        std::uint16_t function;
        bool shownAfter;
    };
    const std::vector<Step> steps = {
        {1, true}, {1, true}, {2, false}, {1, true}, {2, false}, {2, false}, {1, false}, {1, true},
    };
    EmulatedMouseDriver driver;
    call(driver, 0);
    ASSERT_FALSE(driver.pointerShown());

    for (std::size_t i = 0; i < steps.size(); ++i) {
        call(driver, steps[i].function);
        EXPECT_EQ(driver.pointerShown(), steps[i].shownAfter) << "after step " << i;
    }
}

TEST(MouseDriverEmulation, StatusGivesButtonsAndPosition)
{
    EmulatedMouseDriver driver;
    driver.movePointer(100, 200);
    driver.pressButton(MouseButtonBit::Left);
    driver.pressButton(MouseButtonBit::Middle);

    const MouseRegisters status = call(driver, 3);

    // Left is bit 0 and middle is bit 2, so the two together give 1 + 4 = 5.
    EXPECT_EQ(status.bx, 5);
    EXPECT_EQ(status.cx, 100);
    EXPECT_EQ(status.dx, 200);
}

// Starts each test from a reset driver limited to x 10..20 and y 30..40, a box small enough that
// positions on every side of it are easy to send.
class MouseDriverEmulationLimits : public ::testing::Test {
protected:
    void SetUp() override
    {
        call(driver, 0);
        call(driver, 7, 0, 10, 20);
        call(driver, 8, 0, 30, 40);
    }

    EmulatedMouseDriver driver;
};

TEST_F(MouseDriverEmulationLimits, PointerEventsAreClampedToTheLimits)
{
    struct Case {
        int x, y;
        int expectedX, expectedY;
    };
    // The limits themselves are legal positions: 21,29 lies one outside on both axes and comes
    // back as 20,30. The device may also report negative positions, as -5 shows.
    const std::vector<Case> cases = {
        {0, 0, 10, 30}, {100, 100, 20, 40}, {15, 35, 15, 35}, {-5, 39, 10, 39}, {21, 29, 20, 30},
    };

    for (const Case& c : cases) {
        driver.movePointer(c.x, c.y);

        const MouseRegisters status = call(driver, 3);

        EXPECT_EQ(status.cx, c.expectedX) << c.x << "," << c.y;
        EXPECT_EQ(status.dx, c.expectedY) << c.x << "," << c.y;
    }
}

TEST_F(MouseDriverEmulationLimits, SetPositionIsClamped)
{
    // In a 16-bit register -5 becomes 0xFFFB and has to be read as signed. Taken as 65531 it would
    // be clamped to 20 instead of 10.
    const MouseRegisters answer = call(driver, 4, 0, static_cast<std::uint16_t>(-5), 1000);

    EXPECT_EQ(answer.ax, 4);
    EXPECT_EQ(driver.pointerX(), 10);
    EXPECT_EQ(driver.pointerY(), 40);
}

// The pointer is moved by the limit calls themselves, without waiting for the next movement from
// the device.
TEST_F(MouseDriverEmulationLimits, NewLimitsPullThePointerInside)
{
    driver.movePointer(20, 40);

    call(driver, 7, 0, 0, 12);
    call(driver, 8, 0, 0, 33);

    EXPECT_EQ(driver.pointerX(), 12);
    EXPECT_EQ(driver.pointerY(), 33);
}

// The larger value comes in CX here; the driver has to order each pair, as an inverted range would
// leave no position to clamp to.
TEST_F(MouseDriverEmulationLimits, SwappedLimitsAreTakenTheRightWayRound)
{
    call(driver, 7, 0, 5112, 0);
    call(driver, 8, 0, 1592, 0);

    EXPECT_EQ(driver.xMin(), 0);
    EXPECT_EQ(driver.xMax(), 5112);
    EXPECT_EQ(driver.yMin(), 0);
    EXPECT_EQ(driver.yMax(), 1592);
}

// Each button keeps its own press and release counts, with the place of the latest event of each
// sort. Functions 5 and 6 take the button in BX, 0 left, 1 right and 2 middle, and clear only the
// count they report: after two questions about left presses, the two left releases are still
// there.
TEST(MouseDriverEmulation, PressAndReleaseDataCountSinceTheLastAsk)
{
    EmulatedMouseDriver driver;
    driver.movePointer(10, 20);
    driver.pressButton(MouseButtonBit::Left);
    driver.movePointer(11, 21);
    driver.releaseButton(MouseButtonBit::Left);
    driver.movePointer(30, 40);
    driver.pressButton(MouseButtonBit::Left);
    driver.movePointer(31, 41);
    driver.releaseButton(MouseButtonBit::Left);
    driver.pressButton(MouseButtonBit::Right);

    const MouseRegisters leftPresses = call(driver, 5, 0);
    const MouseRegisters leftPressesAgain = call(driver, 5, 0);
    const MouseRegisters leftReleases = call(driver, 6, 0);
    const MouseRegisters rightPresses = call(driver, 5, 1);
    const MouseRegisters middlePresses = call(driver, 5, 2);

    // AX gives the buttons held at the time of the call, and only right is still down, which is
    // bit 1. CX and DX give the second press at 30,40, not the first at 10,20.
    EXPECT_EQ(leftPresses.ax, 2);
    EXPECT_EQ(leftPresses.bx, 2);
    EXPECT_EQ(leftPresses.cx, 30);
    EXPECT_EQ(leftPresses.dx, 40);
    EXPECT_EQ(leftPressesAgain.bx, 0);
    EXPECT_EQ(leftReleases.bx, 2);
    EXPECT_EQ(leftReleases.cx, 31);
    EXPECT_EQ(leftReleases.dx, 41);
    // The right button went down without a further move, so its press is placed at 31,41, where
    // the left one was released.
    EXPECT_EQ(rightPresses.bx, 1);
    EXPECT_EQ(rightPresses.cx, 31);
    EXPECT_EQ(middlePresses.bx, 0);
}

// Only changes of state count: a second press of a held button and a release of one that is
// already up add nothing.
TEST(MouseDriverEmulation, PressingAHeldButtonAgainIsNoNewPress)
{
    EmulatedMouseDriver driver;

    driver.pressButton(MouseButtonBit::Left);
    driver.pressButton(MouseButtonBit::Left);
    driver.releaseButton(MouseButtonBit::Right);

    EXPECT_EQ(call(driver, 5, 0).bx, 1);
    EXPECT_EQ(call(driver, 6, 1).bx, 0);
}

// A poll reports the buttons held now together with those pressed since the last poll, so a tap
// that falls wholly between two polls is still seen, once. With right held and left tapped, the
// first poll gives 2 + 1 = 3 and the next gives 2. A press already seen by a poll is not reported
// again after its release.
TEST(MouseDriverEmulation, ATapIsSeenByTheNextPollOnly)
{
    enum class Event { PressLeft, ReleaseLeft, PressRight, ReleaseRight, Poll };
    struct Case {
        std::string name;
        std::vector<Event> events;
        // The answer of each Poll, in order.
        std::vector<std::uint16_t> polls;
    };
    using enum Event;
    const std::vector<Case> cases = {
        {"tap between polls", {PressLeft, ReleaseLeft, Poll, Poll}, {1, 0}},
        {"held over polls", {PressLeft, Poll, Poll, ReleaseLeft, Poll}, {1, 1, 0}},
        {"release after a poll saw it", {PressLeft, Poll, ReleaseLeft, Poll}, {1, 0}},
        {"second tap after a poll",
         {PressLeft, Poll, ReleaseLeft, PressLeft, ReleaseLeft, Poll, Poll},
         {1, 1, 0}},
        {"tap of one, hold of the other", {PressRight, PressLeft, ReleaseLeft, Poll, Poll}, {3, 2}},
        {"release alone", {PressRight, Poll, ReleaseRight, Poll}, {2, 0}},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new driver for each case, so that no tap or held button carries over from the one
        // before.
        EmulatedMouseDriver driver;
        std::vector<std::uint16_t> polls;

        for (const Event event : c.events) {
            switch (event) {
            case PressLeft: driver.pressButton(MouseButtonBit::Left); break;
            case ReleaseLeft: driver.releaseButton(MouseButtonBit::Left); break;
            case PressRight: driver.pressButton(MouseButtonBit::Right); break;
            case ReleaseRight: driver.releaseButton(MouseButtonBit::Right); break;
            case Poll: polls.push_back(polledButtons(driver)); break;
            }
        }

        EXPECT_EQ(polls, c.polls);
    }
}

// A program that polls takes the position in the answer as the place of the click. For a finished
// tap the first poll therefore gives the place of the press, and the poll after it the present
// position. While the button is still held the present position is given at once, because a drag
// has to follow the pointer.
TEST(MouseDriverEmulation, ATapOverBeforeThePollIsReportedWhereItWasMade)
{
    struct Case {
        const char* name;
        bool released;
        std::uint16_t x;
        std::uint16_t y;
    };
    // Pressed at (600, 200), then the pointer went to (520, 40) before the poll.
    const Case cases[] = {{"tap over", true, 600, 200}, {"still held: a drag", false, 520, 40}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EmulatedMouseDriver driver;
        driver.movePointer(600, 200);
        driver.pressButton(MouseButtonBit::Left);
        if (c.released) {
            driver.releaseButton(MouseButtonBit::Left);
        }
        driver.movePointer(520, 40);

        const MouseRegisters first = call(driver, 3);
        const MouseRegisters next = call(driver, 3);

        EXPECT_EQ(first.bx, 1);
        EXPECT_EQ(first.cx, c.x);
        EXPECT_EQ(first.dx, c.y);
        EXPECT_EQ(next.cx, 520);
        EXPECT_EQ(next.dx, 40);
    }
}

// The press count of function 5 and the tap kept for the poll are separate records, so a program
// may use both. AX is 0 because the button is already up, yet the following poll still reports it.
TEST(MouseDriverEmulation, PressDataDoesNotConsumeTheTap)
{
    EmulatedMouseDriver driver;
    driver.pressButton(MouseButtonBit::Left);
    driver.releaseButton(MouseButtonBit::Left);

    const MouseRegisters presses = call(driver, 5, 0);

    EXPECT_EQ(presses.ax, 0);
    EXPECT_EQ(polledButtons(driver), 1);
}

TEST(MouseDriverEmulation, GraphicsCursorTakesHotSpotAndBothMasks)
{
    std::array<std::uint16_t, 32> shape{};
    // Each word carries its own index, so the checks can tell where the driver split the array:
    // words 0 to 15 are the screen mask and 16 to 31 the cursor mask, which therefore starts at
    // 0x0110.
    for (std::size_t i = 0; i < shape.size(); ++i) {
        shape[i] = static_cast<std::uint16_t>(0x0100 + i);
    }
    EmulatedMouseDriver driver;
    // Function 9 takes the hot spot in BX and CX, and the shape through the pointer member.
    MouseRegisters registers{9, 3, 5, 0, shape.data()};

    driver.call(registers);

    EXPECT_EQ(driver.hotSpotX(), 3);
    EXPECT_EQ(driver.hotSpotY(), 5);
    EXPECT_EQ(driver.screenMask()[0], 0x0100);
    EXPECT_EQ(driver.screenMask()[15], 0x010F);
    EXPECT_EQ(driver.cursorMask()[0], 0x0110);
    EXPECT_EQ(driver.cursorMask()[15], 0x011F);
}

TEST(MouseDriverEmulation, DefaultPointerIsAnArrowFromTheTopLeft)
{
    EmulatedMouseDriver driver;

    EXPECT_EQ(driver.hotSpotX(), 0);
    EXPECT_EQ(driver.hotSpotY(), 0);
    // The tip is black, the next rows show white inside a black edge.
    EXPECT_EQ(driver.screenMask()[0], 0x7FFF);
    // The screen is ANDed with the screen mask and then XORed with the cursor mask: 0 and 0 give
    // black, 0 and 1 white, 1 and 0 leave the pixel alone. 0x7FFF with 0x0000 thus blackens the
    // leftmost pixel only, and in row 2 0x1FFF with 0x4000 draws black, white, black.
    EXPECT_EQ(driver.cursorMask()[0], 0x0000);
    EXPECT_EQ(driver.screenMask()[2], 0x1FFF);
    EXPECT_EQ(driver.cursorMask()[2], 0x4000);
    EXPECT_EQ(driver.screenMask()[15], 0xFCFF);
    EXPECT_EQ(driver.cursorMask()[15], 0x0000);
    for (int row = 0; row < 16; ++row) {
        // A pixel kept and inverted at once would show the arrow as a smear.
        EXPECT_EQ(driver.screenMask()[row] & driver.cursorMask()[row], 0) << row;
        // Every row holds part of the arrow.
        EXPECT_NE(driver.screenMask()[row], 0xFFFF) << row;
    }
}

// Function 10 takes the cursor type in BX and its two values in CX and DX, function 15 its two
// ratios in CX and DX, and function 19 the threshold in DX.
TEST(MouseDriverEmulation, SettingsAreKept)
{
    EmulatedMouseDriver driver;

    call(driver, 10, 1, 0, 7);
    call(driver, 15, 0, 16, 16);
    call(driver, 19, 0, 0, 1);

    EXPECT_EQ(driver.textCursorType(), 1);
    EXPECT_EQ(driver.textCursorFirst(), 0);
    EXPECT_EQ(driver.textCursorSecond(), 7);
    EXPECT_EQ(driver.mickeysX(), 16);
    EXPECT_EQ(driver.mickeysY(), 16);
    EXPECT_EQ(driver.doubleSpeedThreshold(), 1);
}

}  // namespace

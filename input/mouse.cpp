// SPDX-License-Identifier: GPL-2.0-or-later
// The mouse wrapper: driver calls with their registers, unit conversion and click counting.
#include "input/mouse.h"

#include "platform/console.h"
#include "platform/graphics_surface.h"
#include "platform/mouse_driver.h"
#include "platform/timing.h"

#include <cstdint>

namespace {

// Reset answers AX = 0 when no driver is installed.
constexpr std::uint16_t NoDriver = 0;
constexpr int MissingDriverStatus = -1;

// Driver units in one cell, used by toDriver and fromDriver.
constexpr int CellSize = 8;

// Construction defaults: a hardware text cursor on scan lines 0..7, and the limits of a
// 640x200 screen given in cells, so eight times wider and taller; pointer positions past
// the screen only make the callers' hit tests miss.
constexpr int HardwareTextCursor = 1;
constexpr int TextCursorFirstLine = 0;
constexpr int TextCursorLastLine = 7;
constexpr int CellLimitXMax = 639;
constexpr int CellLimitYMax = 199;
constexpr int StartMickeys = 15;
constexpr int StartDoubleSpeed = 1;
constexpr int PointerMickeys = 16;

// Long enough for a second press to count as a double click.
constexpr int DoubleClickWaitMs = 200;

// Keeps the low 16 bits, so a negative value reaches the driver in two's complement: -1 becomes
// 0xFFFF.
constexpr std::uint16_t word(int value)
{
    return static_cast<std::uint16_t>(value);
}

// For calls whose answer does not matter, as the registers are dropped on return. Calls that read
// a result or pass a cursor shape fill their own MouseRegisters.
void callDriver(MouseFunction function, int bx = 0, int cx = 0, int dx = 0)
{
    MouseRegisters registers;
    registers.ax = functionNumber(function);
    registers.bx = word(bx);
    registers.cx = word(cx);
    registers.dx = word(dx);
    callMouseDriver(registers);
}

}  // namespace

// Resets the driver first, then sets limits and speeds to suit the units. A units value other than
// Cells or Pixels gets neither and keeps what the reset left.
Mouse::Mouse(MouseUnits startUnits)
{
    MouseRegisters registers;
    registers.ax = functionNumber(MouseFunction::Reset);
    callMouseDriver(registers);
    // AX carries the function number in and the driver's answer out.
    if (registers.ax == NoDriver) {
        writeConsoleLine("Mouse not installed !");
        exitProgram(MissingDriverStatus);
    }

    middle = 0;
    cursorShown = 0;
    // Must be set before setLimits, which converts its arguments by it.
    units = startUnits;
    right = 0;
    left = 0;

    if (units == MouseUnits::Cells) {
        setTextCursor(HardwareTextCursor, TextCursorFirstLine, TextCursorLastLine);
        setLimits(0, 0, CellLimitXMax, CellLimitYMax);
    } else if (units == MouseUnits::Pixels) {
        const VideoConfig config = queryVideoConfig();
        // The limits are inclusive, so a 640-pixel width gives 639. They are taken once and do not
        // follow a later mode change.
        setLimits(0, 0, config.xPixels - 1, config.yPixels - 1);
    } else {
        return;
    }
    setMickeyRatio(StartMickeys, StartMickeys);
    setDoubleSpeedThreshold(StartDoubleSpeed);
}

// The driver counts show and hide calls instead of keeping a plain on/off state. cursorShown lets
// through just the calls that change something, so repeated calls here cannot unbalance that
// count.
void Mouse::showCursor()
{
    if (cursorShown == 0) {
        cursorShown = 1;
        callDriver(MouseFunction::ShowCursor);
    }
}

void Mouse::hideCursor()
{
    if (cursorShown != 0) {
        cursorShown = 0;
        callDriver(MouseFunction::HideCursor);
    }
}

void Mouse::readState()
{
    MouseRegisters registers;
    registers.ax = functionNumber(MouseFunction::GetPositionAndButtons);
    callMouseDriver(registers);

    const ButtonFlags flags = decodeButtonStatus(registers.bx);
    left = flags.left;
    right = flags.right;
    middle = flags.middle;
    storePosition(registers.cx, registers.dx);
}

// Takes the object's own units. x and y keep their old values until the next readState or counted
// click.
void Mouse::setPosition(int newX, int newY)
{
    callDriver(MouseFunction::SetCursorPosition, 0, toDriver(newX), toDriver(newY));
}

ClickKind Mouse::pressClick(int button)
{
    return classifyClick(MouseFunction::GetPressData, button);
}

ClickKind Mouse::releaseClick(int button)
{
    return classifyClick(MouseFunction::GetReleaseData, button);
}

void Mouse::setLimits(int xMin, int yMin, int xMax, int yMax)
{
    callDriver(MouseFunction::SetHorizontalRange, 0, toDriver(xMin), toDriver(xMax));
    callDriver(MouseFunction::SetVerticalRange, 0, toDriver(yMin), toDriver(yMax));
}

void Mouse::setGraphicsCursor(const std::uint16_t* shape, int hotX, int hotY)
{
    MouseRegisters registers;
    registers.ax = functionNumber(MouseFunction::SetGraphicsCursor);
    // The hot spot is in pixels whatever the units, so it does not go through toDriver.
    registers.bx = word(hotX);
    registers.cx = word(hotY);
    registers.shape = shape;
    callMouseDriver(registers);
}

void Mouse::setTextCursor(int type, int first, int second)
{
    callDriver(MouseFunction::SetTextCursor, type, first, second);
}

// Mickeys of mouse travel per 8 pixels of pointer travel, so a larger number makes a slower
// pointer.
void Mouse::setMickeyRatio(int horizontal, int vertical)
{
    callDriver(MouseFunction::SetMickeyRatio, 0, horizontal, vertical);
}

void Mouse::setDoubleSpeedThreshold(int speed)
{
    callDriver(MouseFunction::SetDoubleSpeedThreshold, 0, 0, speed);
}

std::int16_t Mouse::buttonState(int index) const
{
    switch (index) {
    case MouseLeft: return left;
    case MouseRight: return right;
    case MouseMiddle: return middle;
    default: return -1;
    }
}

// Tests the stored state before polling, so it returns at once if the last read had the button up.
// The index must be one of the three buttons: buttonState gives -1 for others, which never becomes
// 0.
void Mouse::waitUntilReleased(int index)
{
    while (buttonState(index) != 0) {
        readState();
    }
}

// Asks the driver for the button's count, waits, and asks again. Reading a count clears it, so the
// second answer covers just the time since the first. A click therefore holds up the caller for
// 200 ms, even a single one.
ClickKind Mouse::classifyClick(MouseFunction function, int button)
{
    MouseRegisters first;
    first.ax = functionNumber(function);
    first.bx = word(button);
    callMouseDriver(first);
    // BX held the button number going in and now holds the count. Anything but exactly 1 gives
    // None and leaves the stored position alone.
    if (first.bx != 1) {
        return ClickKind::None;
    }
    storePosition(first.cx, first.dx);

    delayMs(DoubleClickWaitMs);

    // Fresh registers, because the first call overwrote AX and BX with its answers.
    MouseRegisters second;
    second.ax = functionNumber(function);
    second.bx = word(button);
    callMouseDriver(second);
    if (second.bx != 1) {
        return ClickKind::Single;
    }
    // A double click reports where its second press or release happened.
    storePosition(second.cx, second.dx);
    return ClickKind::Double;
}

int Mouse::toDriver(int value) const
{
    // In cells, the limit 639 goes out as 639 * 8 = 5112.
    return units == MouseUnits::Cells ? value * CellSize : value;
}

std::int16_t Mouse::fromDriver(std::uint16_t value) const
{
    // The division drops the remainder: driver position 100 is cell 12.
    return static_cast<std::int16_t>(units == MouseUnits::Cells ? value / CellSize : value);
}

void Mouse::storePosition(std::uint16_t driverX, std::uint16_t driverY)
{
    // The raw driver position is kept whatever the units; x and y below change just for the two
    // known ones.
    pixelX = static_cast<std::int16_t>(driverX);
    pixelY = static_cast<std::int16_t>(driverY);
    if (units != MouseUnits::Cells && units != MouseUnits::Pixels) {
        return;
    }
    x = fromDriver(driverX);
    y = fromDriver(driverY);
}

ButtonFlags decodeButtonStatus(std::uint16_t status)
{
    ButtonFlags flags;
    // A status with an unknown bit set is not trusted for any button.
    if ((status & ~AllMouseButtonBits) != 0) {
        return flags;
    }
    // Each flag becomes 0 or 1 rather than the raw bit, whichever button it is.
    flags.left = (status & buttonBits(MouseButtonBit::Left)) != 0 ? 1 : 0;
    flags.right = (status & buttonBits(MouseButtonBit::Right)) != 0 ? 1 : 0;
    flags.middle = (status & buttonBits(MouseButtonBit::Middle)) != 0 ? 1 : 0;
    return flags;
}

void activatePointer(Mouse& mouse)
{
    mouse.showCursor();
    // Replaces the 15 set at construction, so the pointer moves slightly slower from here on.
    mouse.setMickeyRatio(PointerMickeys, PointerMickeys);
}

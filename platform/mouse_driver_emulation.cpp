// SPDX-License-Identifier: GPL-2.0-or-later
// The emulated interrupt 33h mouse driver: the functions the program reaches, answered
// from pointer and button events that a backend feeds in.
#include "platform/mouse_driver_emulation.h"

#include "platform/framebuffer.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <utility>

namespace {

constexpr std::uint16_t ResetPresent = 0xFFFF;
constexpr std::uint16_t ResetAbsent = 0x0000;
constexpr int ShapeWords = 16;

// The arrow, one row per word, leftmost pixel in bit 15:
// '.' leaves the screen alone, 'X' draws black, '#' draws white.
constexpr const char* ArrowPicture[ShapeWords] = {
    "X...............", "XX..............", "X#X.............", "X##X............",
    "X###X...........", "X####X..........", "X#####X.........", "X######X........",
    "X#######X.......", "X####XXXXX......", "X##X##X.........", "X#X.X##X........",
    "XX..X##X........", "X....X##X.......", ".....X##X.......", "......XX........",
};

// A pixel becomes (pixel AND screen) XOR cursor: transparent keeps the screen bit,
// black clears both, white sets only the cursor bit.
constexpr std::array<std::uint16_t, ShapeWords> maskFromPicture(char keepScreen, char setCursor)
{
    std::array<std::uint16_t, ShapeWords> mask{};
    for (int row = 0; row < ShapeWords; ++row) {
        for (int column = 0; column < ShapeWords; ++column) {
            const char c = ArrowPicture[row][column];
            if (c == keepScreen || c == setCursor) {
                mask[row] = static_cast<std::uint16_t>(mask[row] | (0x8000 >> column));
            }
        }
    }
    return mask;
}

// '\0' never occurs in the picture, so each mask picks exactly one symbol.
constexpr std::array<std::uint16_t, ShapeWords> ArrowScreenMask = maskFromPicture('.', '\0');
constexpr std::array<std::uint16_t, ShapeWords> ArrowCursorMask = maskFromPicture('\0', '#');

int asSigned(std::uint16_t value)
{
    return static_cast<std::int16_t>(value);
}

std::uint16_t asRegister(int value)
{
    return static_cast<std::uint16_t>(value);
}

}  // namespace

constinit const std::array<std::uint16_t, 16> EmulatedMouseDriver::DefaultScreenMask =
    ArrowScreenMask;
constinit const std::array<std::uint16_t, 16> EmulatedMouseDriver::DefaultCursorMask =
    ArrowCursorMask;

EmulatedMouseDriver::EmulatedMouseDriver(bool present) : present_(present)
{
    // Until the device reports a position the pointer stands in the middle of the screen.
    x_ = ScreenWidth / 2;
    y_ = ScreenHeight / 2;
    reset();
}

void EmulatedMouseDriver::movePointer(int x, int y)
{
    x_ = x;
    y_ = y;
    clampPosition();
}

void EmulatedMouseDriver::pressButton(MouseButtonBit button)
{
    const std::uint16_t bit = buttonBits(button);
    if ((buttons_ & bit) != 0) {
        return;
    }
    buttons_ |= bit;
    if (latched_ == 0) {
        latchedX_ = x_;
        latchedY_ = y_;
    }
    latched_ |= bit;
    ButtonCounter& counter = presses_[static_cast<std::size_t>(std::countr_zero(bit))];
    ++counter.count;
    counter.x = asRegister(x_);
    counter.y = asRegister(y_);
}

void EmulatedMouseDriver::releaseButton(MouseButtonBit button)
{
    const std::uint16_t bit = buttonBits(button);
    if ((buttons_ & bit) == 0) {
        return;
    }
    buttons_ &= static_cast<std::uint16_t>(~bit);
    ButtonCounter& counter = releases_[static_cast<std::size_t>(std::countr_zero(bit))];
    ++counter.count;
    counter.x = asRegister(x_);
    counter.y = asRegister(y_);
}

void EmulatedMouseDriver::call(MouseRegisters& registers)
{
    // Without a driver the interrupt returns the registers untouched, so a reset, whose
    // AX is 0, reads as "not installed" (ResetAbsent).
    static_assert(functionNumber(MouseFunction::Reset) == ResetAbsent);
    if (!present_) {
        return;
    }

    switch (static_cast<MouseFunction>(registers.ax)) {
    // 0x00: reset driver and read status
    case MouseFunction::Reset:
        reset();
        registers.ax = ResetPresent;
        registers.bx = MouseButtonCount;
        break;

    // 0x01: show mouse cursor
    case MouseFunction::ShowCursor: showCounter_ = std::min(showCounter_ + 1, 0); break;

    // 0x02: hide mouse cursor
    case MouseFunction::HideCursor: --showCounter_; break;

    // 0x03: get position and button status
    case MouseFunction::GetPositionAndButtons: {
        // A press released before this poll acts where it was made, not where the
        // pointer went after it.
        const bool tapOver = (latched_ & ~buttons_) != 0;
        registers.bx = static_cast<std::uint16_t>(buttons_ | latched_);
        registers.cx = asRegister(tapOver ? latchedX_ : x_);
        registers.dx = asRegister(tapOver ? latchedY_ : y_);
        latched_ = 0;
    } break;

    // 0x04: set mouse cursor position
    case MouseFunction::SetCursorPosition:
        x_ = asSigned(registers.cx);
        y_ = asSigned(registers.dx);
        clampPosition();
        break;

    // 0x05: get button press data
    // 0x06: get button release data
    case MouseFunction::GetPressData:
    case MouseFunction::GetReleaseData: {
        auto& counters =
            registers.ax == functionNumber(MouseFunction::GetPressData) ? presses_ : releases_;
        const std::uint16_t button = registers.bx;
        registers.ax = buttons_;
        if (button < MouseButtonCount) {
            ButtonCounter& counter = counters[button];
            registers.bx = counter.count;
            registers.cx = counter.x;
            registers.dx = counter.y;
            counter.count = 0;
        } else {
            registers.bx = 0;
            registers.cx = asRegister(x_);
            registers.dx = asRegister(y_);
        }
        break;
    }

    // 0x07: define horizontal cursor range
    case MouseFunction::SetHorizontalRange:
        xMin_ = asSigned(registers.cx);
        xMax_ = asSigned(registers.dx);
        if (xMin_ > xMax_) {
            std::swap(xMin_, xMax_);
        }
        clampPosition();
        break;

    // 0x08: define vertical cursor range
    case MouseFunction::SetVerticalRange:
        yMin_ = asSigned(registers.cx);
        yMax_ = asSigned(registers.dx);
        if (yMin_ > yMax_) {
            std::swap(yMin_, yMax_);
        }
        clampPosition();
        break;

    // 0x09: define graphics cursor
    case MouseFunction::SetGraphicsCursor:
        if (registers.shape != nullptr) {
            hotX_ = asSigned(registers.bx);
            hotY_ = asSigned(registers.cx);
            std::copy_n(registers.shape, ShapeWords, screenMask_.begin());
            std::copy_n(registers.shape + ShapeWords, ShapeWords, cursorMask_.begin());
        }
        break;

    // 0x0A: define text cursor
    case MouseFunction::SetTextCursor:
        textCursorType_ = registers.bx;
        textCursorFirst_ = registers.cx;
        textCursorSecond_ = registers.dx;
        break;

    // 0x0F: define mickey/pixel ratio
    case MouseFunction::SetMickeyRatio:
        mickeysX_ = asSigned(registers.cx);
        mickeysY_ = asSigned(registers.dx);
        break;

    // 0x13: define double-speed threshold
    case MouseFunction::SetDoubleSpeedThreshold: doubleSpeed_ = asSigned(registers.dx); break;

    default: break;
    }
}

void EmulatedMouseDriver::reset()
{
    // The buttons stay as they physically are; only what was counted is forgotten.
    latched_ = 0;
    presses_ = {};
    releases_ = {};
    showCounter_ = -1;
    xMin_ = 0;
    xMax_ = ScreenWidth - 1;
    yMin_ = 0;
    yMax_ = ScreenHeight - 1;
    // The device gives absolute positions: the pointer cannot be moved away from under
    // the user's hand, so it only comes back onto the screen.
    clampPosition();
    hotX_ = 0;
    hotY_ = 0;
    screenMask_ = DefaultScreenMask;
    cursorMask_ = DefaultCursorMask;
    textCursorType_ = DefaultTextCursorType;
    textCursorFirst_ = DefaultTextScreenMask;
    textCursorSecond_ = DefaultTextCursorMask;
    mickeysX_ = DefaultMickeysX;
    mickeysY_ = DefaultMickeysY;
    doubleSpeed_ = DefaultDoubleSpeedThreshold;
}

void EmulatedMouseDriver::clampPosition()
{
    x_ = std::clamp(x_, xMin_, xMax_);
    y_ = std::clamp(y_, yMin_, yMax_);
}

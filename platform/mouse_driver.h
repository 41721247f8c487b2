// SPDX-License-Identifier: GPL-2.0-or-later
// The PC mouse driver interface (interrupt 33h), reached with a register set: its
// function numbers, button numbers and button bits as the published interface gives them.
#pragma once

#include <cstdint>

// The driver functions, the number a call puts in AX. The program reaches 0, 1, 2, 3, 7,
// 8, 10, 15 and 19; 4, 5, 6 and 9 are offered by the driver and its wrapper but never
// called by the program.
enum class MouseFunction : std::uint16_t {
    Reset = 0x00,                    // reset driver and read status
    ShowCursor = 0x01,               // show mouse cursor
    HideCursor = 0x02,               // hide mouse cursor
    GetPositionAndButtons = 0x03,    // get position and button status
    SetCursorPosition = 0x04,        // set mouse cursor position (not called)
    GetPressData = 0x05,             // get button press data (not called)
    GetReleaseData = 0x06,           // get button release data (not called)
    SetHorizontalRange = 0x07,       // define horizontal cursor range
    SetVerticalRange = 0x08,         // define vertical cursor range
    SetGraphicsCursor = 0x09,        // define graphics cursor (not called)
    SetTextCursor = 0x0A,            // define text cursor
    SetMickeyRatio = 0x0F,           // define mickey/pixel ratio
    SetDoubleSpeedThreshold = 0x13,  // define double-speed threshold
};

constexpr std::uint16_t functionNumber(MouseFunction function)
{
    return static_cast<std::uint16_t>(function);
}

// Button numbers, as BX of functions 5 and 6 names a button.
inline constexpr int MouseLeft = 0;
inline constexpr int MouseRight = 1;
inline constexpr int MouseMiddle = 2;
inline constexpr int MouseButtonCount = 3;

// The buttons of a status word (BX of function 3): button number n is bit n.
enum class MouseButtonBit : std::uint16_t {
    Left = 1 << MouseLeft,
    Right = 1 << MouseRight,
    Middle = 1 << MouseMiddle,
};

constexpr std::uint16_t buttonBits(MouseButtonBit button)
{
    return static_cast<std::uint16_t>(button);
}

inline constexpr std::uint16_t AllMouseButtonBits = buttonBits(MouseButtonBit::Left) |
    buttonBits(MouseButtonBit::Right) | buttonBits(MouseButtonBit::Middle);

struct MouseRegisters {
    std::uint16_t ax = 0;
    std::uint16_t bx = 0;
    std::uint16_t cx = 0;
    std::uint16_t dx = 0;
    // ES:DX of function 9: 16 words of screen mask, then 16 words of cursor mask.
    const std::uint16_t* shape = nullptr;
};

// One driver call: the function number in AX, arguments in BX, CX, DX; answers in place.
void callMouseDriver(MouseRegisters& registers);

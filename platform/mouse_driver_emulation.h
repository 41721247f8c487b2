// SPDX-License-Identifier: GPL-2.0-or-later
// An emulation of the interrupt 33h mouse driver, fed with pointer and button events
// by a backend. All driver state lives in this one object.
#pragma once

#include "platform/framebuffer.h"
#include "platform/mouse_driver.h"

#include <array>
#include <cstdint>

class EmulatedMouseDriver {
public:
    // What a reset restores: the driver's own motion settings and its software text
    // cursor, which inverts the character cell under it.
    static constexpr int DefaultMickeysX = 8;
    static constexpr int DefaultMickeysY = 16;
    static constexpr int DefaultDoubleSpeedThreshold = 64;
    static constexpr int DefaultTextCursorType = 0;
    static constexpr int DefaultTextScreenMask = 0x77FF;
    static constexpr int DefaultTextCursorMask = 0x7700;

    // present: whether a pointing device is there (reset answers AX = 0 when not).
    explicit EmulatedMouseDriver(bool present = true);

    // Events from the backend. Positions are screen pixels.
    void movePointer(int x, int y);
    void pressButton(MouseButtonBit button);
    void releaseButton(MouseButtonBit button);

    // One driver call.
    void call(MouseRegisters& registers);

    // What the backend needs to draw the pointer.
    bool pointerShown() const { return showCounter_ == 0; }
    int pointerX() const { return x_; }
    int pointerY() const { return y_; }
    // The buttons held now, as MouseButtonBit bits.
    std::uint16_t buttonsDown() const { return buttons_; }
    // The buttons the next status poll reports: those held and those pressed since.
    std::uint16_t buttonsToReport() const { return buttons_ | latched_; }
    int hotSpotX() const { return hotX_; }
    int hotSpotY() const { return hotY_; }
    const std::array<std::uint16_t, 16>& screenMask() const { return screenMask_; }
    const std::array<std::uint16_t, 16>& cursorMask() const { return cursorMask_; }

    // Kept for completeness; absolute window positions make them change nothing.
    int mickeysX() const { return mickeysX_; }
    int mickeysY() const { return mickeysY_; }
    int doubleSpeedThreshold() const { return doubleSpeed_; }
    int xMin() const { return xMin_; }
    int xMax() const { return xMax_; }
    int yMin() const { return yMin_; }
    int yMax() const { return yMax_; }
    // Function 10's arguments: type, then the masks or scan lines.
    int textCursorType() const { return textCursorType_; }
    int textCursorFirst() const { return textCursorFirst_; }
    int textCursorSecond() const { return textCursorSecond_; }

    // The driver's own pointer, an arrow with its hot spot at the tip (0, 0).
    static const std::array<std::uint16_t, 16> DefaultScreenMask;
    static const std::array<std::uint16_t, 16> DefaultCursorMask;

private:
    struct ButtonCounter {
        std::uint16_t count = 0;
        std::uint16_t x = 0;
        std::uint16_t y = 0;
    };

    void reset();
    void clampPosition();

    bool present_;
    int x_ = 0;
    int y_ = 0;
    std::uint16_t buttons_ = 0;
    // Buttons pressed since the last status poll, so a quick tap is never lost, and
    // where the first of them was pressed: a tap already over is reported there.
    std::uint16_t latched_ = 0;
    int latchedX_ = 0;
    int latchedY_ = 0;
    int showCounter_ = -1;
    int xMin_ = 0;
    int xMax_ = ScreenWidth - 1;
    int yMin_ = 0;
    int yMax_ = ScreenHeight - 1;
    int hotX_ = 0;
    int hotY_ = 0;
    int mickeysX_ = DefaultMickeysX;
    int mickeysY_ = DefaultMickeysY;
    int doubleSpeed_ = DefaultDoubleSpeedThreshold;
    int textCursorType_ = DefaultTextCursorType;
    int textCursorFirst_ = DefaultTextScreenMask;
    int textCursorSecond_ = DefaultTextCursorMask;
    std::array<ButtonCounter, MouseButtonCount> presses_{};
    std::array<ButtonCounter, MouseButtonCount> releases_{};
    std::array<std::uint16_t, 16> screenMask_{};
    std::array<std::uint16_t, 16> cursorMask_{};
};

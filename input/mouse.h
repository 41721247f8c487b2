// SPDX-License-Identifier: GPL-2.0-or-later
// The mouse: a small wrapper over the interrupt 33h driver that keeps the last polled
// position and buttons, converts units and classifies clicks.
#pragma once

#include "platform/mouse_driver.h"

#include <cstdint>

enum class MouseUnits : std::int16_t {
    Pixels = 0,  // driver coordinates as they are
    Cells = 1,   // one unit is an 8x8 pixel cell
};

enum class ClickKind : int { None = 0, Single = 1, Double = 2 };

class Mouse {
public:
    // Resets the driver; without one, prints "Mouse not installed !" and ends the program.
    explicit Mouse(MouseUnits units);

    void showCursor();
    void hideCursor();
    // Polls position and buttons (function 3).
    void readState();
    void setLimits(int xMin, int yMin, int xMax, int yMax);
    void setTextCursor(int type, int first, int second);
    void setMickeyRatio(int horizontal, int vertical);
    void setDoubleSpeedThreshold(int speed);
    // MouseLeft, MouseRight, MouseMiddle as last read; -1 for any other index.
    std::int16_t buttonState(int index) const;

    // Offered by the driver and kept in the class, but not called by the program (so the
    // pointer in graphics mode is the driver's own shape).
    void setPosition(int newX, int newY);
    ClickKind pressClick(int button);
    ClickKind releaseClick(int button);
    // shape: 16 words of screen mask followed by 16 words of cursor mask.
    void setGraphicsCursor(const std::uint16_t* shape, int hotX, int hotY);
    void waitUntilReleased(int index);

    std::int16_t x = 0;
    std::int16_t y = 0;
    std::int16_t left = 0;
    std::int16_t middle = 0;
    std::int16_t right = 0;
    MouseUnits units = MouseUnits::Cells;
    std::int16_t cursorShown = 0;
    // The last position read in the driver's pixels, whatever the units.
    std::int16_t pixelX = 0;
    std::int16_t pixelY = 0;

private:
    ClickKind classifyClick(MouseFunction function, int button);
    int toDriver(int value) const;
    std::int16_t fromDriver(std::uint16_t value) const;
    // Leaves x and y alone when the units are neither cells nor pixels.
    void storePosition(std::uint16_t driverX, std::uint16_t driverY);
};

// The buttons named by a driver status word, as readState takes them: only the whole
// values 1..7 name buttons; any other value, 8 and 9 among them, names none.
struct ButtonFlags {
    std::int16_t left = 0;
    std::int16_t right = 0;
    std::int16_t middle = 0;
};
ButtonFlags decodeButtonStatus(std::uint16_t status);

// Shows the pointer and sets the motion ratio to 16 mickeys per 8 pixels.
void activatePointer(Mouse& mouse);

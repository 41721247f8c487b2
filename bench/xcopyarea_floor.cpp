// SPDX-License-Identifier: GPL-2.0-or-later
// The least an X client can do for a frame of the running ticker: each 10 ms it moves the
// seven dot rows of the 512-pixel strip one scaled pixel left inside the window with
// XCopyArea, fills only the new column's dots, and flushes, never waiting for the server.
// bench/window_cost.py and the budget test run it beside the real program.
#include "x_floor_window.h"

#include <X11/Xlib.h>

#include <array>
#include <cstdio>

int main()
{
    using namespace floor_window;
    FloorWindow floor;
    if (!openFloorWindow(floor, "Tapix floor")) {
        std::fprintf(stderr, "xcopyarea_floor: no display\n");
        return 2;
    }
    Display* display = floor.display;
    const int f = floor.factor;
    XMapWindow(display, floor.window);
    runFrames(floor, [&](long frame, bool) {
        std::array<XRectangle, DotRows> dots{};
        for (int dot = 0; dot < DotRows; ++dot) {
            const int top = (StripTop + DotSpacing * dot) * f;
            XCopyArea(display, floor.window, floor.window, floor.gc, f, top,
                      static_cast<unsigned>((StripWidth - 1) * f), static_cast<unsigned>(f), 0,
                      top);
            dots[static_cast<std::size_t>(dot)] = {
                static_cast<short>((StripWidth - 1) * f), static_cast<short>(top),
                static_cast<unsigned short>(f), static_cast<unsigned short>(f)};
        }
        XSetForeground(display, floor.gc, (frame & 1) != 0 ? DotColour : 0);
        XFillRectangles(display, floor.window, floor.gc, dots.data(), DotRows);
        XFlush(display);
    });
    XCloseDisplay(display);
    return 0;
}

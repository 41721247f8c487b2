// SPDX-License-Identifier: GPL-2.0-or-later
// Whether an X server's window manager can make a window full screen: a bare X server has
// no one to grant the request, and SDL then takes the full-screen size for the window's.
#include "platform/sdl/desktop/loaded_xlib.h"
#include "platform/sdl/sdl_platform.h"

#include <X11/Xatom.h>

#include <algorithm>
#include <vector>

namespace sdl {

namespace {

// Xlib's functions for window manager hints.
struct Xlib {
    LoadedXlib library;
    decltype(XInternAtom)* internAtom = library.function<decltype(XInternAtom)>("XInternAtom");
    decltype(XGetWindowProperty)* getWindowProperty =
        library.function<decltype(XGetWindowProperty)>("XGetWindowProperty");
    decltype(XFree)* free = library.function<decltype(XFree)>("XFree");

    bool ready() const
    {
        return internAtom != nullptr && getWindowProperty != nullptr && free != nullptr;
    }

    // The 32-bit items of a root window property of the given type; empty when it is not set.
    std::vector<unsigned long> rootProperty(Display* display, const char* name, Atom type) const
    {
        std::vector<unsigned long> items;
        const Atom property = internAtom(display, name, True);
        constexpr long MostItems = 4096;
        Atom actualType = None;
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        if (property == None ||
            getWindowProperty(display, DefaultRootWindow(display), property, 0, MostItems, False,
                              type, &actualType, &format, &count, &after, &data) != Success) {
            return items;
        }
        if (data != nullptr && actualType == type && format == 32) {
            // Xlib hands 32-bit items over as longs.
            const auto* first = reinterpret_cast<const unsigned long*>(data);
            items.assign(first, first + count);
        }
        if (data != nullptr) {
            free(data);
        }
        return items;
    }
};

}  // namespace

bool windowSystemMakesFullScreen(SDL_Window* window)
{
    Display* display = x11DisplayOf(window);
    if (display == nullptr) {
        // Wayland compositors place every window themselves.
        return true;
    }
    const Xlib xlib;
    if (!xlib.ready()) {
        return true;
    }
    // A running window manager names its check window and lists the states it can give.
    if (xlib.rootProperty(display, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW).empty()) {
        return false;
    }
    const Atom fullScreen = xlib.internAtom(display, "_NET_WM_STATE_FULLSCREEN", True);
    const std::vector<unsigned long> supported =
        xlib.rootProperty(display, "_NET_SUPPORTED", XA_ATOM);
    return fullScreen != None &&
        std::find(supported.begin(), supported.end(), fullScreen) != supported.end();
}

}  // namespace sdl

// SPDX-License-Identifier: GPL-2.0-or-later
// What an X server's window manager does for the window: whether it can make it full screen
// (a bare X server has no one to grant the request, and SDL then takes the full-screen size
// for the window's), and the room its frame takes around it.
#include "platform/sdl/desktop/loaded_xlib.h"
#include "platform/sdl/sdl_platform.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>

#include <algorithm>
#include <chrono>
#include <dlfcn.h>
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
    decltype(XSendEvent)* sendEvent = library.function<decltype(XSendEvent)>("XSendEvent");
    decltype(XSync)* sync = library.function<decltype(XSync)>("XSync");

    bool ready() const
    {
        return internAtom != nullptr && getWindowProperty != nullptr && free != nullptr &&
            sendEvent != nullptr && sync != nullptr;
    }

    // The 32-bit items of a window's property of the given type; empty when it is not set.
    std::vector<unsigned long> windowProperty(Display* display, Window window, Atom property,
                                              Atom type) const
    {
        std::vector<unsigned long> items;
        constexpr long MostItems = 4096;
        Atom actualType = None;
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        if (property == None ||
            getWindowProperty(display, window, property, 0, MostItems, False, type, &actualType,
                              &format, &count, &after, &data) != Success) {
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

    std::vector<unsigned long> rootProperty(Display* display, const char* name, Atom type) const
    {
        return windowProperty(display, DefaultRootWindow(display), internAtom(display, name, True),
                              type);
    }

    // A running window manager names its check window on the root.
    bool windowManagerRuns(Display* display) const
    {
        return !rootProperty(display, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW).empty();
    }

    // The atom of what the running window manager lists as supported; None when it does not.
    Atom supported(Display* display, const char* name) const
    {
        const Atom wanted = internAtom(display, name, True);
        const std::vector<unsigned long> listed = rootProperty(display, "_NET_SUPPORTED", XA_ATOM);
        return wanted != None && std::find(listed.begin(), listed.end(), wanted) != listed.end()
            ? wanted
            : None;
    }
};

// The frame's left, right, top and bottom, set on the window by its window manager.
bool frameExtents(const Xlib& xlib, Display* display, Window window, SDL_Point& frame)
{
    const std::vector<unsigned long> sides = xlib.windowProperty(
        display, window, xlib.internAtom(display, "_NET_FRAME_EXTENTS", True), XA_CARDINAL);
    if (sides.size() != 4) {
        return false;
    }
    frame = {static_cast<int>(sides[0] + sides[1]), static_cast<int>(sides[2] + sides[3])};
    return true;
}

}  // namespace

bool askWindowFrameSize(SDL_Window* window, std::chrono::milliseconds wait, SDL_Point& frame)
{
    frame = {0, 0};
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
        return true;
    }
    Display* display = info.info.x11.display;
    const Window own = info.info.x11.window;
    const Xlib xlib;
    // Without a window manager there is no frame.
    if (!xlib.ready() || !xlib.windowManagerRuns(display)) {
        return true;
    }
    // One that cannot be asked may still set the extents once the window is shown: no wait.
    const Atom requestAtom = xlib.supported(display, "_NET_REQUEST_FRAME_EXTENTS");
    if (requestAtom == None) {
        return false;
    }
    // Asked for a window not yet shown; the window manager answers by setting
    // _NET_FRAME_EXTENTS on it, soon, late on a loaded machine, or only once it is shown.
    XEvent request{};
    request.xclient.type = ClientMessage;
    request.xclient.window = own;
    request.xclient.message_type = requestAtom;
    request.xclient.format = 32;
    xlib.sendEvent(display, DefaultRootWindow(display), False,
                   SubstructureRedirectMask | SubstructureNotifyMask, &request);
    constexpr auto Step = std::chrono::milliseconds(10);
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        xlib.sync(display, False);
        if (frameExtents(xlib, display, own, frame)) {
            return true;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        SDL_Delay(static_cast<Uint32>(Step.count()));
    }
}

bool frameSizeCame(const SDL_SysWMmsg* message, SDL_Window* window, SDL_Point& frame)
{
    if (message == nullptr || message->subsystem != SDL_SYSWM_X11 ||
        message->msg.x11.event.type != PropertyNotify) {
        return false;
    }
    const XPropertyEvent& changed = message->msg.x11.event.xproperty;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11 ||
        changed.window != info.info.x11.window) {
        return false;
    }
    const Xlib xlib;
    return xlib.ready() &&
        changed.atom == xlib.internAtom(changed.display, "_NET_FRAME_EXTENTS", True) &&
        frameExtents(xlib, changed.display, changed.window, frame);
}

bool currentDisplayBounds(SDL_Window* window, SDL_Rect& bounds)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    // With several monitors the root window spans them all; SDL's own bounds then.
    if (SDL_GetNumVideoDisplays() != 1 || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE ||
        info.subsystem != SDL_SYSWM_X11) {
        return false;
    }
    void* library = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (library == nullptr) {
        return false;
    }
    const auto getGeometry =
        reinterpret_cast<decltype(&XGetGeometry)>(dlsym(library, "XGetGeometry"));
    Window root = None;
    int x = 0;
    int y = 0;
    unsigned width = 0;
    unsigned height = 0;
    unsigned border = 0;
    unsigned depth = 0;
    Display* display = info.info.x11.display;
    const bool read = getGeometry != nullptr &&
        getGeometry(display, DefaultRootWindow(display), &root, &x, &y, &width, &height, &border,
                    &depth) != 0;
    dlclose(library);
    if (!read) {
        return false;
    }
    bounds = {0, 0, static_cast<int>(width), static_cast<int>(height)};
    return true;
}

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
    return xlib.windowManagerRuns(display) &&
        xlib.supported(display, "_NET_WM_STATE_FULLSCREEN") != None;
}

}  // namespace sdl

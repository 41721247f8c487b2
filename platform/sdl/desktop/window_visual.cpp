// SPDX-License-Identifier: GPL-2.0-or-later
// Deep and shallow X displays: a window SDL cannot draw into (30-bit deep colour, 8-bit
// palettes) is made again on a 24- or 32-bit visual of the same server, where there is one.
#include "platform/sdl/desktop/loaded_xlib.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/sdl/sdl_platform.h"

#include <X11/Xutil.h>

#include <cstdio>
#include <string>

namespace sdl {

namespace {

// Searches an X display's visuals, once for one that takes 8-bit red, green and blue, once to
// describe the default one. Both functions get the Display from the window and load Xlib's
// functions for the length of the call. Without either, drawableVisual gives an empty string and
// displayFormat SDL's name for the window's format. Otherwise each fills a template, queries with
// a mask naming the fields that count, and frees the array it got.
constexpr unsigned long RedMask = 0xFF0000;
constexpr unsigned long GreenMask = 0x00FF00;
constexpr unsigned long BlueMask = 0x0000FF;

// Xlib's functions for visuals.
struct Xlib {
    // Stays the first member: members are initialised in declaration order, and both lookups below
    // call it.
    LoadedXlib library;
    decltype(XGetVisualInfo)* getVisualInfo =
        library.function<decltype(XGetVisualInfo)>("XGetVisualInfo");
    decltype(XFree)* free = library.function<decltype(XFree)>("XFree");

    bool ready() const { return getVisualInfo != nullptr && free != nullptr; }
};

}  // namespace

std::string drawableVisual(SDL_Window* window)
{
    Display* display = x11DisplayOf(window);
    const Xlib xlib;
    if (display == nullptr || !xlib.ready()) {
        return {};
    }
    XVisualInfo wanted{};
    wanted.c_class = TrueColor;
    wanted.red_mask = RedMask;
    wanted.green_mask = GreenMask;
    wanted.blue_mask = BlueMask;
    int count = 0;
    XVisualInfo* found = xlib.getVisualInfo(
        display, VisualClassMask | VisualRedMaskMask | VisualGreenMaskMask | VisualBlueMaskMask,
        &wanted, &count);
    std::string id;
    // With no match count is 0, so a null array is never indexed. The first fitting depth wins,
    // its id written in decimal: visual 0x21 gives "33".
    for (int i = 0; i < count && id.empty(); ++i) {
        if (found[i].depth == 24 || found[i].depth == 32) {
            id = std::to_string(found[i].visualid);
        }
    }
    if (found != nullptr) {
        xlib.free(found);
    }
    return id;
}

std::string displayFormat(SDL_Window* window)
{
    Display* display = x11DisplayOf(window);
    const Xlib xlib;
    if (display == nullptr || !xlib.ready()) {
        return SDL_GetPixelFormatName(SDL_GetWindowPixelFormat(window));
    }
    XVisualInfo wanted{};
    // Describes the default screen's visual, whatever visual the window itself has.
    wanted.visualid = DefaultVisual(display, DefaultScreen(display))->visualid;
    int count = 0;
    XVisualInfo* found = xlib.getVisualInfo(display, VisualIDMask, &wanted, &count);
    std::string format = "unknown";
    if (count > 0) {
        char text[128];
        // An ordinary 24-bit display gives "depth 24, TrueColor, masks 0xff0000 0xff00 0xff".
        std::snprintf(text, sizeof text, "depth %d, %s, masks %#lx %#lx %#lx", found[0].depth,
                      found[0].c_class == TrueColor         ? "TrueColor"
                          : found[0].c_class == DirectColor ? "DirectColor"
                                                            : "palette colour",
                      found[0].red_mask, found[0].green_mask, found[0].blue_mask);
        format = text;
    }
    if (found != nullptr) {
        xlib.free(found);
    }
    return format;
}

}  // namespace sdl

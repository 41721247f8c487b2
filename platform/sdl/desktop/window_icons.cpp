// SPDX-License-Identifier: GPL-2.0-or-later
// The window's icon at every size the window manager may show: SDL gives a window one
// picture, which on X11 is set again as _NET_WM_ICON with all of them.
#include "platform/sdl/desktop/loaded_xlib.h"
#include "platform/sdl/desktop/program_icons.h"
#include "platform/sdl/sdl_platform.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>

#include <vector>

namespace sdl {

namespace {

// The one picture for window systems that take no more: the largest a title bar shows.
constexpr int SingleIconSize = 48;

void giveSdlIcon(SDL_Window* window)
{
    for (const ProgramIcon& icon : programIcons()) {
        if (icon.size != SingleIconSize) {
            continue;
        }
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
            const_cast<std::uint32_t*>(icon.pixels), icon.size, icon.size, 32, icon.size * 4,
            SDL_PIXELFORMAT_ARGB8888);
        if (surface != nullptr) {
            SDL_SetWindowIcon(window, surface);
            SDL_FreeSurface(surface);
        }
    }
}

}  // namespace

void giveWindowIcons(SDL_Window* window)
{
    giveSdlIcon(window);
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
        return;
    }
    const LoadedXlib xlib;
    auto* internAtom = xlib.function<decltype(XInternAtom)>("XInternAtom");
    auto* changeProperty = xlib.function<decltype(XChangeProperty)>("XChangeProperty");
    auto* flush = xlib.function<decltype(XFlush)>("XFlush");
    if (internAtom == nullptr || changeProperty == nullptr || flush == nullptr) {
        return;
    }
    // Width, height, then the pixels, each item a long as Xlib hands 32-bit data over.
    std::vector<unsigned long> items;
    for (const ProgramIcon& icon : programIcons()) {
        items.push_back(static_cast<unsigned long>(icon.size));
        items.push_back(static_cast<unsigned long>(icon.size));
        items.insert(items.end(), icon.pixels, icon.pixels + icon.size * icon.size);
    }
    Display* display = info.info.x11.display;
    changeProperty(display, info.info.x11.window, internAtom(display, "_NET_WM_ICON", False),
                   XA_CARDINAL, 32, PropModeReplace, reinterpret_cast<unsigned char*>(items.data()),
                   static_cast<int>(items.size()));
    flush(display);
}

}  // namespace sdl

// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/sdl/desktop/loaded_xlib.h"

#include <SDL_syswm.h>

#include <dlfcn.h>

namespace sdl {

// RTLD_NOLOAD loads nothing: it adds a reference to a libX11 already in the process, or gives
// null.
LoadedXlib::LoadedXlib() : library_(dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD)) { }

LoadedXlib::~LoadedXlib()
{
    if (library_ != nullptr) {
        dlclose(library_);
    }
}

void* LoadedXlib::symbol(const char* name) const
{
    return library_ != nullptr ? dlsym(library_, name) : nullptr;
}

Display* x11DisplayOf(SDL_Window* window)
{
    SDL_SysWMinfo info;
    // SDL reads this version on entry, so it must be set before the query.
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
        return nullptr;
    }
    // A union member, valid only once the subsystem is known to be X11.
    return info.info.x11.display;
}

}  // namespace sdl

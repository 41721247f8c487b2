// SPDX-License-Identifier: GPL-2.0-or-later
// The libX11 that SDL loaded to drive an X display, reached by name: the program links no
// Xlib of its own, so a Wayland session or a missing X library costs nothing.
#pragma once

#include <SDL.h>
#include <X11/Xlib.h>

namespace sdl {

class LoadedXlib {
public:
    LoadedXlib();
    ~LoadedXlib();
    LoadedXlib(const LoadedXlib&) = delete;
    LoadedXlib& operator=(const LoadedXlib&) = delete;

    // The Xlib function of that name, typed as Xlib declares it (decltype(XFree)); nullptr
    // when SDL has no libX11 loaded.
    template <typename Function> Function* function(const char* name) const
    {
        return reinterpret_cast<Function*>(symbol(name));
    }

private:
    void* symbol(const char* name) const;
    void* library_ = nullptr;
};

// The X display the window is on; nullptr when it is on another window system.
Display* x11DisplayOf(SDL_Window* window);

}  // namespace sdl

// SPDX-License-Identifier: GPL-2.0-or-later
// The window system of the ports (Windows, a web page): every display takes 8-bit
// channels, its connection cannot be lost, the icon comes from elsewhere, no frame is
// measured, and full screen always works.
#include "platform/sdl/sdl_platform.h"

#include <string>

namespace sdl {

std::string drawableVisual(SDL_Window*)
{
    return {};
}

std::string displayFormat(SDL_Window* window)
{
    return SDL_GetPixelFormatName(SDL_GetWindowPixelFormat(window));
}

void watchDisplayConnection(SDL_Window*) { }

// Windows takes the icon from the program's resources, a page from its own.
void giveWindowIcons(SDL_Window*) { }

bool watchDroppedUris(SDL_Window*)
{
    return false;
}

bool askWindowFrameSize(SDL_Window*, std::chrono::milliseconds, SDL_Point& frame)
{
    frame = {0, 0};
    return true;
}

bool frameSizeCame(const SDL_SysWMmsg*, SDL_Window*, SDL_Point&)
{
    return false;
}

bool currentDisplayBounds(SDL_Window*, SDL_Rect&)
{
    return false;
}

bool windowSystemMakesFullScreen(SDL_Window*)
{
    return true;
}

// The window surface is the only way to show the picture.
bool startServerPresentation(SDL_Window*)
{
    return false;
}

void stopServerPresentation() { }

bool presentOnServer(const Framebuffer&, const PointerOverlay&)
{
    return false;
}

void invalidateServerPresentation() { }

void takeWindowSystemEvent(const SDL_SysWMmsg*) { }

bool windowSystemHasEvents()
{
    return true;
}

}  // namespace sdl

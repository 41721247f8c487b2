// The window backend in a web page: SDL's emscripten driver on the page's canvas, which
// the page itself scales; sleeps hand the browser its turn instead of spinning.
#include "platform/sdl/sdl_platform.h"

#include <string>

#include <emscripten.h>

namespace sdl {

bool startVideoDriver()
{
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "emscripten");
    return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

// Every display here takes 8-bit channels, and its connection cannot be lost.
std::string drawableVisual(SDL_Window*)
{
    return {};
}

std::string displayFormat(SDL_Window* window)
{
    return SDL_GetPixelFormatName(SDL_GetWindowPixelFormat(window));
}

void watchDisplayConnection(SDL_Window*) { }

bool windowSystemMakesFullScreen(SDL_Window*)
{
    return true;
}

bool hostScalesWindow()
{
    return true;
}

void sleepUntil(std::chrono::steady_clock::time_point deadline)
{
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    // Asyncify unwinds to the browser's event loop and comes back here after the time.
    emscripten_sleep(left.count() > 0 ? static_cast<unsigned>(left.count()) : 0);
}

// The browser's console has the line already (standard error goes there).
void showConsoleLine(const char*) { }

}  // namespace sdl

// SPDX-License-Identifier: GPL-2.0-or-later
// The end of the program when its X server goes away or drops the connection.
#include "platform/sdl/desktop/loaded_xlib.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/sdl/sdl_platform.h"

#include <cstring>
#include <unistd.h>

namespace sdl {

namespace {

// As closing the window does.
constexpr int StatusDisplayLost = 1;
constexpr const char* LostLine = "tapix: the display connection was lost\n";

// Xlib's own handler returns into exit(), whose atexit SDL_Quit then loops on the dead
// connection; this one ends the process at once.
extern "C" int displayLost(Display*)
{
    const ssize_t written = write(STDERR_FILENO, LostLine, std::strlen(LostLine));
    static_cast<void>(written);
    _exit(StatusDisplayLost);
}

}  // namespace

void watchDisplayConnection(SDL_Window* window)
{
    if (x11DisplayOf(window) == nullptr) {
        return;
    }
    const LoadedXlib xlib;
    if (auto* setHandler = xlib.function<decltype(XSetIOErrorHandler)>("XSetIOErrorHandler")) {
        setHandler(displayLost);
    }
}

}  // namespace sdl

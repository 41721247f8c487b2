// SPDX-License-Identifier: GPL-2.0-or-later
// The end of the program when its X server goes away or drops the connection, and no end
// for an error about another program's window that went away.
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

XErrorHandler earlierErrorHandler = nullptr;

// A window of another program that is gone by the time a request reaches it (a drag
// source that quit before its drop was answered) is no reason to end the session: Xlib's
// own handler would end the program, unsaved work and all. Other errors go on as before.
extern "C" int protocolError(Display* display, XErrorEvent* error)
{
    if (error->error_code == BadWindow) {
        return 0;
    }
    return earlierErrorHandler != nullptr ? earlierErrorHandler(display, error) : 0;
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
    if (auto* setErrorHandler = xlib.function<decltype(XSetErrorHandler)>("XSetErrorHandler")) {
        earlierErrorHandler = setErrorHandler(protocolError);
    }
}

}  // namespace sdl

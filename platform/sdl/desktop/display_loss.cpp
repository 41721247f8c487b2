// SPDX-License-Identifier: GPL-2.0-or-later
// The end of the program when its X server goes away or drops the connection, and no end
// for an error about a window that went away.
#include "platform/sdl/desktop/display_loss.h"

#include "platform/sdl/desktop/loaded_xlib.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/sdl/sdl_platform.h"

#include <cstring>
#include <dlfcn.h>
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

// A window that is gone by the time a request reaches it is no reason to end the session:
// a drag source that quit before its drop was answered, or the program's own window when
// SDL's wake-up through its second connection comes in after the window went. Xlib's own
// handler would end the program, unsaved work and all. Other errors go on as before.
extern "C" int protocolError(Display* display, XErrorEvent* error)
{
    if (error->error_code == BadWindow) {
        return 0;
    }
    return earlierErrorHandler != nullptr ? earlierErrorHandler(display, error) : 0;
}

}  // namespace

void catchGoneWindowErrors()
{
    static bool caught = false;
    if (caught) {
        return;
    }
    // The library SDL then loads as well; kept loaded, as the handler lives in it.
    void* library = dlopen("libX11.so.6", RTLD_NOW);
    const auto setErrorHandler = library == nullptr
        ? nullptr
        : reinterpret_cast<decltype(&XSetErrorHandler)>(dlsym(library, "XSetErrorHandler"));
    if (setErrorHandler != nullptr) {
        earlierErrorHandler = setErrorHandler(protocolError);
        caught = true;
    }
}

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

// SPDX-License-Identifier: GPL-2.0-or-later
// Asks an X window to close, as a window manager's close button does: close_window ID.
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>

// Sends the given window a WM_DELETE_WINDOW message, which leaves the closing to the program that
// owns it. Exits with 2 on a wrong argument count and with 1 when no display opens.
int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: close_window WINDOW-ID\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "close_window: no display\n");
        return 1;
    }
    // Base 0 accepts hexadecimal with 0x as well as decimal.
    const Window window = std::strtoul(argv[1], nullptr, 0);
    XEvent request{};
    request.xclient.type = ClientMessage;
    request.xclient.window = window;
    request.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    request.xclient.format = 32;
    request.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    request.xclient.data.l[1] = CurrentTime;
    // An empty event mask delivers the event to the client that created the window.
    XSendEvent(display, window, False, NoEventMask, &request);
    XFlush(display);
    XCloseDisplay(display);
    return 0;
}

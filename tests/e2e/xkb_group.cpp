// SPDX-License-Identifier: GPL-2.0-or-later
// Locks the keyboard's layout group, as a layout switcher does: xkb_group INDEX (from 0).
#include <X11/XKBlib.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: xkb_group INDEX\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "xkb_group: no display\n");
        return 1;
    }
    const auto group = static_cast<unsigned>(std::strtoul(argv[1], nullptr, 10));
    XkbLockGroup(display, XkbUseCoreKbd, group);
    // Waits until the server has taken it, so that the next key is typed in the group.
    XkbStateRec state{};
    XkbGetState(display, XkbUseCoreKbd, &state);
    XCloseDisplay(display);
    return state.locked_group == group ? 0 : 1;
}

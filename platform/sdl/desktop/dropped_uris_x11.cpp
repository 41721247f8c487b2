// SPDX-License-Identifier: GPL-2.0-or-later
// Dropped files read from the drag-and-drop protocol's own URI list on an X server: SDL
// passes over without a word every URI it cannot make a local name of (another host,
// file://localhost, http) and cuts a name at an escaped NUL.
#include "platform/dropped_uris.h"
#include "platform/sdl/sdl_backend.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <climits>
#include <dlfcn.h>
#include <string>
#include <unistd.h>

namespace sdl {

namespace {

// The calls into the libX11 SDL has loaded, and the selection drops come through.
struct DropReader {
    decltype(&XGetWindowProperty) getWindowProperty = nullptr;
    decltype(&XFree) free = nullptr;
    Atom selection = None;
};

DropReader reader;

std::string hostName()
{
    char name[HOST_NAME_MAX + 1] = {};
    return gethostname(name, sizeof name - 1) == 0 ? name : "";
}

// The list the drop source put on the window, read before SDL reads and removes it.
void takeUriList(const XSelectionEvent& event)
{
    constexpr long MostLongs = 1L << 20;
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    if (reader.getWindowProperty(event.display, event.requestor, event.property, 0, MostLongs,
                                 False, AnyPropertyType, &type, &format, &count, &after,
                                 &data) != Success) {
        return;
    }
    if (data != nullptr && format == 8) {
        const std::string list(reinterpret_cast<const char*>(data), count);
        for (DroppedItem& item : droppedItemsOfUriList(list, hostName())) {
            backend().drops.push_back(std::move(item));
        }
    }
    if (data != nullptr) {
        reader.free(data);
    }
}

// Sees each X event as SDL takes it in, before SDL handles it.
int SDLCALL watchXEvent(void*, SDL_Event* event)
{
    if (event->type != SDL_SYSWMEVENT) {
        return 1;
    }
    const SDL_SysWMmsg* message = event->syswm.msg;
    if (message != nullptr && message->subsystem == SDL_SYSWM_X11) {
        const XEvent& x = message->msg.x11.event;
        if (x.type == SelectionNotify && x.xselection.selection == reader.selection &&
            x.xselection.property != None) {
            takeUriList(x.xselection);
        }
    }
    // The event goes on to the rest of the backend (the server's presentation takes some).
    return 1;
}

}  // namespace

bool watchDroppedUris(SDL_Window* window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
        return false;
    }
    void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (xlib == nullptr) {
        return false;
    }
    // Declared by Xlib's header, reached in the library SDL loaded.
    const auto internAtom = reinterpret_cast<decltype(&XInternAtom)>(dlsym(xlib, "XInternAtom"));
    reader.getWindowProperty =
        reinterpret_cast<decltype(&XGetWindowProperty)>(dlsym(xlib, "XGetWindowProperty"));
    reader.free = reinterpret_cast<decltype(&XFree)>(dlsym(xlib, "XFree"));
    // SDL keeps the library loaded for as long as the display is open.
    dlclose(xlib);
    if (internAtom == nullptr || reader.getWindowProperty == nullptr || reader.free == nullptr) {
        return false;
    }
    reader.selection = internAtom(info.info.x11.display, "XdndSelection", False);
    SDL_SetEventFilter(watchXEvent, nullptr);
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    return true;
}

}  // namespace sdl

// SPDX-License-Identifier: GPL-2.0-or-later
// A running X input method announces itself on the root window's XIM_SERVERS property as
// the atom "@server=NAME".
#include "platform/sdl/desktop/input_method.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdlib>
#include <dlfcn.h>
#include <string>

namespace sdl {

namespace {

// One of Xlib's functions, declared by its header, from the library loaded by hand.
template <auto& Function> auto xlibCall(void* xlib, const char* name)
{
    // A missing symbol stays a null pointer through the cast, so the caller has to test the result
    // before calling it.
    return reinterpret_cast<decltype(&Function)>(dlsym(xlib, name));
}

// The name after "@im=" in XMODIFIERS; empty when it names none.
std::string namedInputMethod()
{
    const char* modifiers = std::getenv("XMODIFIERS");
    const std::string value = modifiers != nullptr ? modifiers : "";
    const std::size_t at = value.find("@im=");
    if (at == std::string::npos) {
        return {};
    }
    // In "@im=abc@x=y" the next @ is at 7, so 7 - 4 = 3 characters are taken. With no further @,
    // the length is huge and substr stops at the end of the text.
    const std::string name = value.substr(at + 4, value.find('@', at + 4) - (at + 4));
    return name == "none" ? std::string() : name;
}

// Answers true when it cannot find out, because the library, a function or the display is not to
// be had; the user's setting is then kept.
bool inputMethodRuns(const std::string& name)
{
    void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    if (xlib == nullptr) {
        return true;
    }
    const auto openDisplay = xlibCall<XOpenDisplay>(xlib, "XOpenDisplay");
    const auto closeDisplay = xlibCall<XCloseDisplay>(xlib, "XCloseDisplay");
    const auto internAtom = xlibCall<XInternAtom>(xlib, "XInternAtom");
    const auto getWindowProperty = xlibCall<XGetWindowProperty>(xlib, "XGetWindowProperty");
    const auto free = xlibCall<XFree>(xlib, "XFree");
    bool runs = true;
    Display* display = openDisplay != nullptr && closeDisplay != nullptr && internAtom != nullptr &&
            getWindowProperty != nullptr && free != nullptr
        ? openDisplay(nullptr)
        : nullptr;
    if (display != nullptr) {
        // True asks for existing atoms only, so the query adds no names to the server. None for
        // either means the name is unknown there and the method is not announced.
        const Atom servers = internAtom(display, "XIM_SERVERS", True);
        const Atom wanted = internAtom(display, ("@server=" + name).c_str(), True);
        // Once the server is reached the answer starts as no, and only a match in the list changes
        // it.
        runs = false;
        Atom type = None;
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        if (servers != None && wanted != None &&
            getWindowProperty(display, DefaultRootWindow(display), servers, 0, 1024, False, XA_ATOM,
                              &type, &format, &count, &after, &data) == Success &&
            data != nullptr && format == 32) {
            // Xlib hands 32-bit items over as longs.
            const auto* atoms = reinterpret_cast<const unsigned long*>(data);
            for (unsigned long i = 0; i < count && !runs; ++i) {
                runs = atoms[i] == wanted;
            }
        }
        // Xlib's buffer is the caller's to free, even when its format was not the one wanted.
        if (data != nullptr) {
            free(data);
        }
        closeDisplay(display);
    }
    // Unloaded last, since closeDisplay and free are code inside this library.
    dlclose(xlib);
    return runs;
}

}  // namespace

// Works only by changing this process's environment, so it has to run before XMODIFIERS is read
// for input; startVideoDriver calls it ahead of SDL_InitSubSystem. When no method is named, no
// display is opened.
void dropMissingInputMethod()
{
    const std::string name = namedInputMethod();
    if (!name.empty() && !inputMethodRuns(name)) {
        setenv("XMODIFIERS", "@im=none", 1);
    }
}

}  // namespace sdl

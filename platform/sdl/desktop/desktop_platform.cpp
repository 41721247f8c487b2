// SPDX-License-Identifier: GPL-2.0-or-later
// The window backend on Linux and the BSDs: X11, or Wayland where a compositor announces
// itself.
#include "platform/sdl/sdl_platform.h"

#include "platform/sdl/desktop/display_loss.h"
#include "platform/sdl/desktop/input_method.h"

#include "platform/files.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace sdl {

namespace {

// Why a window system could not be had, in the user's words.
std::string unreachable(const char* variable, const char* system)
{
    const char* value = std::getenv(variable);
    if (value == nullptr || *value == '\0') {
        return std::string(variable) + " is not set";
    }
    return std::string("the ") + system + " display '" + printableFileName(value) +
        "' cannot be reached";
}

// Runs the start of a driver with standard error closed off: the Wayland library writes
// complaints of its own there before the program falls back or gives up.
bool initQuietly()
{
    std::fflush(stderr);
    const int saved = dup(STDERR_FILENO);
    const int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved >= 0 && nowhere >= 0) {
        dup2(nowhere, STDERR_FILENO);
    }
    const bool started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (saved >= 0 && nowhere >= 0) {
        dup2(saved, STDERR_FILENO);
    }
    if (nowhere >= 0) {
        close(nowhere);
    }
    if (saved >= 0) {
        close(saved);
    }
    return started;
}

}  // namespace

// X11 first, as SDL itself prefers; Wayland only where a compositor announces itself.
// Without a window system SDL would fall back to drawing off screen, which for this
// program is no display at all.
bool startVideoDriver()
{
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    dropMissingInputMethod();
    catchGoneWindowErrors();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
        return true;
    }
    std::string reason = unreachable("DISPLAY", "X");
    if (std::getenv("WAYLAND_DISPLAY") != nullptr) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "wayland");
        if (initQuietly()) {
            return true;
        }
        reason += "; " + unreachable("WAYLAND_DISPLAY", "Wayland");
    }
    SDL_SetError("%s", reason.c_str());
    return false;
}

}  // namespace sdl

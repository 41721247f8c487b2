// The window backend on Linux and the BSDs: X11 or Wayland, plain sleeps, lines on the
// terminal only.
#include "platform/sdl/sdl_platform.h"

#include <thread>

namespace sdl {

namespace {

// X11 first, as SDL itself prefers; Wayland only where a compositor announces itself, as
// its library writes complaints of its own to standard error otherwise.
constexpr WindowSystem WindowSystems[] = {{"x11", nullptr}, {"wayland", "WAYLAND_DISPLAY"}};

}  // namespace

std::span<const WindowSystem> windowSystems()
{
    return WindowSystems;
}

bool hostScalesWindow()
{
    return false;
}

void sleepUntil(std::chrono::steady_clock::time_point deadline)
{
    std::this_thread::sleep_until(deadline);
}

void showConsoleLine(const char*) { }

}  // namespace sdl

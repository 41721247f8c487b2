// What the window backend does differently on each platform it is built for; each
// platform has one file that defines these (sdl_platform_desktop.cpp on Linux and the BSDs).
#pragma once

#include <chrono>
#include <span>

namespace sdl {

struct WindowSystem {
    const char* driver;
    // Set when a session of that window system is there to connect to.
    const char* variable;
};

// The SDL video drivers tried in order unless SDL_VIDEODRIVER names one.
std::span<const WindowSystem> windowSystems();

// True where the window's host scales it (a web page's canvas): the window is then made
// at 640x480 and the host enlarges it.
bool hostScalesWindow();

// Blocks until the deadline without spinning.
void sleepUntil(std::chrono::steady_clock::time_point deadline);

// A console line shown where the user sees it too, beside standard output or error.
void showConsoleLine(const char* line);

}  // namespace sdl

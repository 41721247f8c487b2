// SPDX-License-Identifier: GPL-2.0-or-later
// The window backend on Windows: SDL's own Windows driver, plain sleeps, and console
// lines in a message box too, since a GUI program has no console to show them.
#include "platform/sdl/sdl_platform.h"

#include "platform/windows/windows_text.h"
#include <string>

#include <windows.h>

#include <thread>

namespace sdl {

bool startVideoDriver()
{
    // F10 and Alt open no system menu: SDL's window procedure answers SC_KEYMENU itself,
    // so both reach the program as keys.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "windows");
    return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

bool hostScalesWindow()
{
    return false;
}

bool leaveSignalsCome()
{
    return true;
}

bool updateWindowRects(SDL_Window* window, SDL_Surface*, const SDL_Rect* rects, int count)
{
    return SDL_UpdateWindowSurfaceRects(window, rects, count) == 0;
}

void sleepUntil(std::chrono::steady_clock::time_point deadline)
{
    std::this_thread::sleep_until(deadline);
}

void showConsoleLine(const char* line)
{
    MessageBoxW(nullptr, wideFromUtf8(line).c_str(), L"Tapix", MB_OK | MB_ICONERROR);
}

}  // namespace sdl

// SPDX-License-Identifier: GPL-2.0-or-later
// What a system that runs the program as a process of its own gives the window backend
// (Linux and the BSDs, Windows; not a web page): the window shown at its own size, signals
// that ask the program to leave, SDL's own surface updates and plain sleeps.
#include "platform/sdl/sdl_platform.h"

#include <thread>

namespace sdl {

bool hostScalesWindow()
{
    return false;
}

bool leaveSignalsCome()
{
    return true;
}

// A process is left through the program's own ESC and close requests, which ask there.
void holdUnsavedWork(bool) { }

bool updateWindowRects(SDL_Window* window, SDL_Surface*, const SDL_Rect* rects, int count)
{
    return SDL_UpdateWindowSurfaceRects(window, rects, count) == 0;
}

bool waitForWindowEvent(SDL_Event& event)
{
    return SDL_WaitEvent(&event) == 1;
}

void sleepUntil(std::chrono::steady_clock::time_point deadline)
{
    std::this_thread::sleep_until(deadline);
}

}  // namespace sdl

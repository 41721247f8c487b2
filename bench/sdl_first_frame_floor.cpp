// SPDX-License-Identifier: GPL-2.0-or-later
// The least an SDL program does to show its first frame: it opens a window of the size the
// real program takes on the same screen, fills it through the window surface with one
// colour (0x55FF55) and shows it, then waits for the end. The budget test times the real
// program's first frame against it.
#include <SDL.h>

#include <algorithm>

int main(int, char*[])
{
    constexpr int ScreenWidth = 640;
    constexpr int ScreenHeight = 480;
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        return 2;
    }
    SDL_Rect usable{};
    SDL_GetDisplayUsableBounds(0, &usable);
    const int factor = std::max(1, std::min(usable.w / ScreenWidth, usable.h / ScreenHeight));
    SDL_Window* window =
        SDL_CreateWindow("Tapix floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         ScreenWidth * factor, ScreenHeight * factor, SDL_WINDOW_RESIZABLE);
    SDL_Surface* surface = window != nullptr ? SDL_GetWindowSurface(window) : nullptr;
    if (surface == nullptr) {
        return 2;
    }
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0x55, 0xFF, 0x55));
    SDL_UpdateWindowSurface(window);
    SDL_Event event;
    while (SDL_WaitEvent(&event) == 1 && event.type != SDL_QUIT) { }
    SDL_Quit();
    return 0;
}

// The window backend's shared state and the entry points its files use among themselves.
#pragma once

#include "platform/keyboard_buffer.h"
#include "platform/mouse_driver_emulation.h"
#include "platform/presentation.h"
#include "platform/sdl/sdl_platform.h"

#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

namespace sdl {

using Clock = std::chrono::steady_clock;

struct Backend {
    bool videoTried = false;
    bool videoReady = false;
    SDL_Window* window = nullptr;
    // Made on the first driver call, once it is known whether video started.
    std::optional<EmulatedMouseDriver> driver;
    TypeAheadBuffer keys;
    // Set for good once the window is closed: from then on every key read is ESC.
    bool closeRequested = false;
    Presenter presenter;
    // The pixel format the presenter's palette was made for.
    std::uint32_t paletteFormat = SDL_PIXELFORMAT_UNKNOWN;
    // Window surfaces of other than 4 bytes a pixel: the picture is made here in
    // ARGB8888 and converted into the surface as it is uploaded.
    std::vector<std::uint32_t> staging;
    std::vector<SDL_Rect> updateRects;
    Clock::time_point lastPump{};
    bool paceStarted = false;
    Clock::time_point lastSlot{};
};

// The one backend state. The mouse driver is reset from a global object's constructor
// before main, so this lives in a function-local static that exists from the first call.
Backend& backend();

// Starts SDL video once; false (with one line on standard error) when there is no display.
bool startVideo();
void closeWindow();
void toggleFullScreen();
// Shows what was drawn since the last presentation, and the pointer where it is now.
void presentFrame();

// Takes every window event that has come in.
void takeEvents();
void handleEvent(const SDL_Event& event);

// Waits until the deadline without spinning, taking events as they come and showing
// the pointer where they move it.
void waitUntil(Clock::time_point deadline);

}  // namespace sdl

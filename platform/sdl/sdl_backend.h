// SPDX-License-Identifier: GPL-2.0-or-later
// The window backend's shared state and the entry points its files use among themselves.
#pragma once

#include "platform/dropped_uris.h"
#include "platform/keyboard_buffer.h"
#include "platform/mouse_driver_emulation.h"
#include "platform/presentation.h"
#include "platform/sdl/sdl_platform.h"

#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace sdl {

using Clock = std::chrono::steady_clock;

struct Backend {
    bool videoTried = false;
    bool videoReady = false;
    SDL_Window* window = nullptr;
    std::string title = "Tapix";
    // As last told to the host.
    bool unsavedWork = false;
    // Made on the first driver call, once it is known whether video started.
    std::optional<EmulatedMouseDriver> driver;
    TypeAheadBuffer keys;
    // Set for good once the window is closed: from then on every key read is ESC.
    bool closeRequested = false;
    // A Ctrl+key went in as a control character; the text event that follows it is dropped.
    bool keyTextPending = false;
    // An Alt+key waits for the text event that follows it: its own character means Alt
    // (the extended key goes in), another one is what AltGr made (the character goes in).
    int altScanCodePending = 0;
    SDL_Keycode altKeyPending = SDLK_UNKNOWN;
    bool altShiftPending = false;
    // Files dropped on the window, oldest first, not yet taken by the program.
    std::deque<DroppedItem> drops;
    // The drops come from the URI lists themselves; SDL's dropped names are then left out.
    bool dropUrisWatched = false;
    // The window surface's presenter, made when the surface is first drawn into: the X
    // server's presentation has its own, and this one's picture of what is shown is large.
    std::optional<Presenter> presenter;
    // The window surface is drawn whole at its next presentation.
    void redrawSurface()
    {
        if (presenter.has_value()) {
            presenter->invalidate();
        }
    }
    // The window system scales and moves the picture (where it can, and the window's size
    // is a whole factor); otherwise the window surface is used.
    bool serverPresents = false;
    // The window is made hidden and shown with its first frame drawn.
    bool shown = false;
    // Where the window was before it was made to cover the display by hand (no window
    // manager to make it full screen); empty otherwise.
    std::optional<SDL_Rect> windowedBounds;
    // The window's size as made while the window manager's frame is not known yet: the
    // window is fitted again once when it comes, unless its size changed meanwhile.
    std::optional<SDL_Point> frameAwaited;
    // The window's place and size when the pointer was last placed in it.
    SDL_Rect pointerGeometry{};
    // Since then no motion came: the place SDL gives a click is the old geometry's.
    bool clickPlaceStale = false;
    // The pixel format the presenter's palette was made for.
    std::uint32_t paletteFormat = SDL_PIXELFORMAT_UNKNOWN;
    // Window surfaces of other than 4 bytes a pixel: the picture is made here in
    // ARGB8888 and converted into the surface as it is uploaded.
    std::vector<std::uint32_t> staging;
    std::vector<SDL_Rect> updateRects;
    // Passes since SDL was last asked for events.
    int passesUnasked = 0;
    bool paceStarted = false;
    Clock::time_point lastSlot{};
    // The event that ends a wait when a leave signal comes, registered on first use, and
    // whether the thread that pushes it runs.
    std::optional<Uint32> leaveWakeEvent;
    bool watchingLeaveSignals = false;
};

// The one backend state.
Backend& backend();

// Starts SDL video once; false (with one line on standard error) when there is no display.
bool startVideo();
void closeWindow();
void toggleFullScreen();
// A window-system event: the window manager's frame, known late, fits the window again.
void takeFrameSize(const SDL_SysWMmsg* message);
// Shows what was drawn since the last presentation, and the pointer where it is now.
void presentFrame();

// True once the window was closed or a leave signal came: every key read is then ESC.
bool leaving();
// From the first blocking wait on: a signal that asks to leave ends the wait.
void wakeOnLeaveSignals();

// The code page 866 code of a character outside ASCII; '?' where the page has none.
int codePage866Code(char32_t character);
// The PC scan code Alt gives with the key (letters and digits), 0 for others.
int altScanCode(SDL_Keycode key);

// Asks the window system for the events that have come in and takes them: once a pass.
void takeEvents();
// Takes the events already in SDL's queue, without asking the window system.
void takeQueuedEvents();
void handleEvent(const SDL_Event& event);
// True when no key is waiting, no button is held or unreported and the window is not being
// closed: then only a new event can change what the program does next.
bool nothingPending();
// Blocks until an event comes and takes it with those queued behind it; false when the
// queue cannot be waited on.
bool waitForEvent();

// Waits until the deadline without spinning, taking events as they come and showing
// the pointer where they move it.
void waitUntil(Clock::time_point deadline);

}  // namespace sdl

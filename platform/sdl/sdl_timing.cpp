// SPDX-License-Identifier: GPL-2.0-or-later
// The waits of the window backend: fixed delays, which keep taking window events, and
// the pacing of the main loop at 100 passes a second.
#include "platform/sdl/sdl_backend.h"

#include "platform/timing.h"

namespace sdl {

namespace {

// 100 passes a second.
constexpr auto PassSlot = std::chrono::milliseconds(10);

}  // namespace

void waitUntil(Clock::time_point deadline)
{
    for (;;) {
        const Clock::time_point now = Clock::now();
        if (now >= deadline) {
            return;
        }
        if (!backend().videoReady) {
            sleepUntil(deadline);
            return;
        }
        // Rounded up: a timeout rounded down to 0 would poll in a loop until the deadline.
        const auto timeout = std::chrono::ceil<std::chrono::milliseconds>(deadline - now);
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, static_cast<int>(timeout.count())) == 1) {
            handleEvent(event);
            takeQueuedEvents();
            presentFrame();
        }
    }
}

}  // namespace sdl

void delayMs(int milliseconds)
{
    // The wait itself asks the window system for events first.
    sdl::presentFrame();
    sdl::waitUntil(sdl::Clock::now() + std::chrono::milliseconds(milliseconds));
}

std::int64_t monotonicMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               sdl::Clock::now().time_since_epoch())
        .count();
}

void pacePass(bool still)
{
    sdl::Backend& state = sdl::backend();
    sdl::presentFrame();
    if (!state.paceStarted) {
        state.paceStarted = true;
        state.lastSlot = sdl::Clock::now();
    }
    // Nothing can change before the next event, so the program sleeps until one comes.
    // An event within the slot still waits for the slot's end, so that a stream of pointer
    // moves gives no more passes than pacing does.
    if (still && sdl::nothingPending() && sdl::waitForEvent() &&
        sdl::Clock::now() > state.lastSlot + sdl::PassSlot) {
        state.lastSlot = sdl::Clock::now();
        return;
    }
    const sdl::Clock::time_point now = sdl::Clock::now();
    const sdl::Clock::time_point next = state.lastSlot + sdl::PassSlot;
    // Far behind, after a wait or a slow pass: a new schedule, not a burst of passes.
    if (now > next + sdl::PassSlot) {
        state.lastSlot = now;
        sdl::takeEvents();
        return;
    }
    state.lastSlot = next;
    // A plain sleep, then the events that came in meanwhile: within one slot nothing is
    // noticeably late, and waiting on SDL's event queue instead costs an idle program
    // half as much again.
    sdl::sleepUntil(next);
    sdl::takeEvents();
}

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
        const bool woken = SDL_WaitEventTimeout(&event, static_cast<int>(timeout.count())) == 1;
        backend().lastPump = Clock::now();
        if (woken) {
            handleEvent(event);
            takeEvents();
            presentFrame();
        }
    }
}

}  // namespace sdl

void delayMs(int milliseconds)
{
    sdl::takeEvents();
    sdl::presentFrame();
    sdl::waitUntil(sdl::Clock::now() + std::chrono::milliseconds(milliseconds));
}

void pacePass()
{
    sdl::Backend& state = sdl::backend();
    sdl::presentFrame();
    const sdl::Clock::time_point now = sdl::Clock::now();
    if (!state.paceStarted) {
        state.paceStarted = true;
        state.lastSlot = now;
    }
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

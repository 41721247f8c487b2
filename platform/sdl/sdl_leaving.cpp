// SPDX-License-Identifier: GPL-2.0-or-later
// Leave requests seen while the program waits outside its main loop, such as on a pipe.
#include "platform/sdl/sdl_backend.h"
#include "platform/sdl/sdl_platform.h"

#include "platform/console.h"
#include "platform/keyboard.h"
#include "platform/leaving.h"
#include "platform/signals.h"

#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

// How long a leave signal may take to end the program, and the status it ends with then.
constexpr auto LeaveDeadline = std::chrono::seconds(2);
constexpr int StatusLeft = 1;
// The end of that time kept for saving unsaved work when the program is held up.
constexpr auto HeldUpSaveTime = std::chrono::milliseconds(800);

}  // namespace

bool sdl::leaving()
{
    return backend().closeRequested || leaveSignal() != 0;
}

const char* leaveRequest()
{
    sdl::takeEvents();
    sdl::presentFrame();
    const sdl::Backend& state = sdl::backend();
    if (leaveSignal() != 0) {
        return signalName(leaveSignal());
    }
    if (state.closeRequested) {
        return "the window was closed";
    }
    return state.keys.holds(KeyEscape) ? "Esc was pressed" : nullptr;
}

void sdl::wakeOnLeaveSignals()
{
    Backend& state = backend();
    if (!state.leaveWakeEvent) {
        state.leaveWakeEvent = SDL_RegisterEvents(1);
    }
    const Uint32 wakeEvent = *state.leaveWakeEvent;
    if (state.watchingLeaveSignals || wakeEvent == static_cast<Uint32>(-1) || !leaveSignalsCome()) {
        return;
    }
    state.watchingLeaveSignals = true;
    // SDL_WaitEvent sleeps through signals; a pushed event ends the wait, and the pass then
    // sees the signal as a leave request.
    std::thread([wakeEvent] {
        waitForLeaveSignal();
        SDL_Event event{};
        event.type = wakeEvent;
        SDL_PushEvent(&event);
        // A display that stopped answering (a stopped X server) blocks every call into it;
        // the program ends all the same, its unsaved work saved first. Names are only ever
        // given to complete files, so nothing half written is left under one.
        std::this_thread::sleep_for(LeaveDeadline - HeldUpSaveTime);
        saveWhileHeldUp(HeldUpSaveTime / 2);
        writeErrorLine("tapix: the display did not answer; ending without it");
        std::_Exit(StatusLeft);
    }).detach();
}

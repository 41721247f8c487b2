// Leave requests seen while the program waits outside its main loop, such as on a pipe.
#include "platform/sdl/sdl_backend.h"

#include "platform/keyboard.h"
#include "platform/leaving.h"
#include "platform/signals.h"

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

// SPDX-License-Identifier: GPL-2.0-or-later
// The scripted backend for tests: the framebuffer in memory, mouse states and keys given
// pass by pass, a virtual clock that records every wait, the driver present or absent.
#pragma once

#include "platform/mouse_driver.h"
#include "platform/mouse_driver_emulation.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace scripted {

// A key in a pass's list: a character code 0..255, or extendedKey(scan code).
inline constexpr int ExtendedKeyFlag = 0x1000;
constexpr int extendedKey(int scanCode)
{
    return ExtendedKeyFlag | scanCode;
}

// What the user does during one pass of the main loop.
struct Pass {
    int x = 0;  // pointer, screen pixels
    int y = 0;
    std::uint16_t buttons = 0;         // MouseButtonBit bits held
    std::vector<int> keys;             // typed before the pass begins
    std::vector<std::string> drops{};  // files dropped on the window before the pass begins
    bool shift = false;                // a Shift key held during the pass
    int idleMs = 0;                    // time that passes, idle, before the pass begins
};

struct Wait {
    int pass = 0;  // the pass during which the wait was made
    int milliseconds = 0;
};

// Back to a fresh machine: cleared framebuffer in text mode, driver present, empty logs,
// clock at 0, no script.
void reset();

void setDriverPresent(bool present);
EmulatedMouseDriver& driver();

// The passes to play. The first pass's input is applied at once, each following one when
// the previous pass ends; once the script is used up, ESC is typed.
void setScript(std::vector<Pass> passes);
// Passes made on demand, for long runs: source(n, next) fills pass n and returns true,
// or returns false when the user is done (ESC is typed then).
void setPassSource(std::function<bool(int pass, Pass& next)> source);
// Off: driver calls, waits and events are not recorded (the clock still runs), so that
// long runs stay fast and small.
void setRecording(bool on);
// Types keys now (codes as in Pass::keys).
void typeKeys(const std::vector<int>& keys);

// Called at the end of every pass with that pass's number, and at the start of every
// wait with its length, before the clock advances.
void onPassEnd(std::function<void(int pass)> hook);
void onWait(std::function<void(int milliseconds)> hook);

// Every register set sent to the driver, as it was sent.
const std::vector<MouseRegisters>& driverCalls();
const std::vector<Wait>& waits();
// For each pass that ended, whether the program ended it still (nothing moving on its own).
const std::vector<bool>& stillPasses();
std::int64_t clockMs();
// Video mode switches in order.
const std::vector<int>& videoModes();
const std::vector<std::string>& consoleLines();
// Every window title set, in order.
const std::vector<std::string>& windowTitles();
// What the program last told the window of unsaved work.
bool unsavedWorkMarked();
// Dropped files not yet taken by the program.
std::size_t dropsWaiting();
const std::vector<std::string>& errorLines();
// A log of driver calls ("driver 0"), mode switches ("mode 18"), waits ("wait 200"),
// console and error lines, in the order they happened.
const std::vector<std::string>& events();

// Runs body; if exitProgram is called inside it, returns that status instead of body's.
// exitProgram unwinds the program's frames to here, destructors included; outside any
// runCatchingExit it ends the process.
int runCatchingExit(const std::function<int()>& body);

}  // namespace scripted

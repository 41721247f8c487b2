// SPDX-License-Identifier: GPL-2.0-or-later
// The scripted backend: every platform service in memory, played from a script of passes,
// with everything the program did recorded for the tests to check.
#include "platform/scripted/scripted_backend.h"

#include "platform/console.h"
#include "platform/framebuffer.h"
#include "platform/graphics_surface.h"
#include "platform/keyboard.h"
#include "platform/keyboard_buffer.h"
#include "platform/leaving.h"
#include "platform/signals.h"
#include "platform/timing.h"
#include "platform/window.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <utility>

namespace scripted {
namespace {

// A pass that changes several buttons at once reports them to the driver in this order, since
// `applyPass` walks the array.
constexpr std::array<MouseButtonBit, 3> AllButtons = {
    MouseButtonBit::Left,
    MouseButtonBit::Right,
    MouseButtonBit::Middle,
};

// Everything one scripted run owns. `reset` assigns a fresh Machine over the old one, so the
// script, the hooks, the recordings and the recording switch all go together.
struct Machine {
    EmulatedMouseDriver driver{true};
    TypeAheadBuffer keys;

    std::function<bool(int, Pass&)> passSource;
    // The pass now running, counted from 0. It is the number given to the source and the
    // end-of-pass hook and stored with each wait.
    int pass = 0;
    bool recording = true;
    std::function<void(int)> passEndHook;
    std::function<void(int)> waitHook;

    std::vector<MouseRegisters> driverCalls;
    std::vector<Wait> waits;
    std::vector<bool> stillPasses;
    // Scripted milliseconds: only a pass's idle time and positive delays move it, never real time.
    std::int64_t clock = 0;
    std::vector<int> videoModes;
    std::vector<std::string> consoleLines;
    std::vector<std::string> errorLines;
    std::vector<std::string> events;
    std::vector<std::string> windowTitles;
    std::deque<std::string> drops;
    bool unsavedWork = false;
    bool shift = false;
};

// How exitProgram leaves the program inside runCatchingExit; nothing else catches it.
struct ProgramExit {
    int status = 0;
};

// How many runCatchingExit calls are running; kept apart from the machine, which reset
// replaces while they run.
int exitCatchers = 0;

Machine theMachine;

Machine& machine()
{
    return theMachine;
}

// Plays one pass as the user's input. The pointer moves first, so the driver already has the new
// position when a button changes.
void applyPass(const Pass& pass)
{
    Machine& m = machine();
    m.driver.movePointer(pass.x, pass.y);
    for (const MouseButtonBit button : AllButtons) {
        const std::uint16_t bit = buttonBits(button);
        const bool wasDown = (m.driver.buttonsDown() & bit) != 0;
        const bool isDown = (pass.buttons & bit) != 0;
        // Only changes reach the driver: a button held through passes 3 and 4 is pressed once, in
        // pass 3, and released by the first later pass without its bit.
        if (isDown && !wasDown) {
            m.driver.pressButton(button);
        } else if (wasDown && !isDown) {
            m.driver.releaseButton(button);
        }
    }
    // Keys and drops are added behind those the program has not taken yet, while the shift state
    // is replaced.
    typeKeys(pass.keys);
    m.drops.insert(m.drops.end(), pass.drops.begin(), pass.drops.end());
    m.shift = pass.shift;
    m.clock += pass.idleMs;
}

}  // namespace

void reset()
{
    framebuffer() = Framebuffer{};
    machine() = Machine{};
    installSignalHandlers();
    // Drops a leave request still pending from before, which would otherwise make `keyWaiting` and
    // `readKey` report Escape at once.
    clearLeaveSignal();
}

// The whole driver is replaced, losing its position and buttons, so call this before setting a
// script, whose first pass is applied immediately.
void setDriverPresent(bool present)
{
    machine().driver = EmulatedMouseDriver(present);
}

EmulatedMouseDriver& driver()
{
    return machine().driver;
}

void setScript(std::vector<Pass> passes)
{
    setPassSource([script = std::move(passes)](int pass, Pass& next) {
        if (static_cast<std::size_t>(pass) >= script.size()) {
            return false;
        }
        next = script[static_cast<std::size_t>(pass)];
        return true;
    });
}

// Pass 0 is applied here, so its input is there before the program first calls `pacePass`. Clock,
// recordings and unread keys carry on from before.
void setPassSource(std::function<bool(int pass, Pass& next)> source)
{
    Machine& m = machine();
    m.passSource = std::move(source);
    m.pass = 0;
    Pass first;
    if (m.passSource && m.passSource(0, first)) {
        applyPass(first);
    }
}

// Switches off the driver calls, waits and still passes, with the events for modes, driver calls
// and waits. Mode numbers, titles, and console and error lines are kept regardless.
void setRecording(bool on)
{
    machine().recording = on;
}

void typeKeys(const std::vector<int>& keys)
{
    TypeAheadBuffer& buffer = machine().keys;
    for (const int key : keys) {
        if ((key & ExtendedKeyFlag) != 0) {
            buffer.pushExtended(key & ~ExtendedKeyFlag);
        } else {
            buffer.pushCharacter(key);
        }
    }
}

void onPassEnd(std::function<void(int pass)> hook)
{
    machine().passEndHook = std::move(hook);
}

void onWait(std::function<void(int milliseconds)> hook)
{
    machine().waitHook = std::move(hook);
}

const std::vector<MouseRegisters>& driverCalls()
{
    return machine().driverCalls;
}

const std::vector<Wait>& waits()
{
    return machine().waits;
}

const std::vector<bool>& stillPasses()
{
    return machine().stillPasses;
}

std::int64_t clockMs()
{
    return machine().clock;
}

const std::vector<int>& videoModes()
{
    return machine().videoModes;
}

const std::vector<std::string>& consoleLines()
{
    return machine().consoleLines;
}

const std::vector<std::string>& errorLines()
{
    return machine().errorLines;
}

const std::vector<std::string>& windowTitles()
{
    return machine().windowTitles;
}

bool unsavedWorkMarked()
{
    return machine().unsavedWork;
}

std::size_t dropsWaiting()
{
    return machine().drops.size();
}

const std::vector<std::string>& events()
{
    return machine().events;
}

int runCatchingExit(const std::function<int()>& body)
{
    struct Catching {
        // Counted by an object so that the number falls again however the body ends, by returning
        // or by any exception.
        Catching() { ++exitCatchers; }
        ~Catching() { --exitCatchers; }
        Catching(const Catching&) = delete;
        Catching& operator=(const Catching&) = delete;
    };
    const Catching catching;
    try {
        return body();
    } catch (const ProgramExit& exit) {
        return exit.status;
    }
}

}  // namespace scripted

using scripted::machine;

void setVideoMode(int mode)
{
    machine().videoModes.push_back(mode);
    if (machine().recording) {
        machine().events.push_back("mode " + std::to_string(mode));
    }
    framebufferSetMode(mode);
}

void callMouseDriver(MouseRegisters& registers)
{
    if (machine().recording) {
        // Recorded before the call, so the list holds what the program asked, not what the driver
        // answered.
        machine().driverCalls.push_back(registers);
        machine().events.push_back("driver " + std::to_string(registers.ax));
    }
    machine().driver.call(registers);
}

bool keyWaiting()
{
    // A leave signal counts as a key, so a program that polls before reading goes on to `readKey`
    // and gets Escape.
    return leaveSignal() != 0 || machine().keys.waiting();
}

int readKey()
{
    // Nothing will ever be typed while the program waits here, so end it as ESC would.
    if (leaveSignal() != 0 || !machine().keys.waiting()) {
        return KeyEscape;
    }
    return machine().keys.read();
}

bool shiftHeld()
{
    return machine().shift;
}

std::int64_t monotonicMs()
{
    return machine().clock;
}

const char* leaveRequest()
{
    // The signal takes precedence over an Escape in the buffer; with neither, the answer is null.
    if (leaveSignal() != 0) {
        return signalName(leaveSignal());
    }
    return machine().keys.holds(KeyEscape) ? "Esc was pressed" : nullptr;
}

void delayMs(int milliseconds)
{
    scripted::Machine& m = machine();
    // The hook runs before the clock moves: in a wait of 50 begun at 100 it sees 100, and the
    // program then finds 150. Zero or negative waits are recorded but leave the clock alone.
    if (m.waitHook) {
        m.waitHook(milliseconds);
    }
    if (m.recording) {
        m.waits.push_back({m.pass, milliseconds});
        m.events.push_back("wait " + std::to_string(milliseconds));
    }
    if (milliseconds > 0) {
        m.clock += milliseconds;
    }
}

void pacePass(bool still)
{
    scripted::Machine& m = machine();
    if (m.recording) {
        m.stillPasses.push_back(still);
    }
    if (m.passEndHook) {
        // The hook gets the number of the pass that is ending, before the next pass's input
        // arrives.
        m.passEndHook(m.pass);
    }
    ++m.pass;
    scripted::Pass next;
    if (m.passSource && m.passSource(m.pass, next)) {
        scripted::applyPass(next);
    } else {
        // Past the script's end every pass types Escape, so that the program leaves. With two
        // passes, the end of pass 1 asks for pass 2, is refused and types the first one.
        scripted::typeKeys({KeyEscape});
    }
}

void setWindowTitle(const char* title)
{
    machine().windowTitles.emplace_back(title);
}

bool takeDroppedFile(std::string& name, std::string& refusal)
{
    // Emptied on every call, as a scripted drop is never refused; `name` is left untouched when
    // nothing waits.
    refusal.clear();
    std::deque<std::string>& drops = machine().drops;
    if (drops.empty()) {
        return false;
    }
    name = std::move(drops.front());
    drops.pop_front();
    return true;
}

void markUnsavedWork(bool unsaved)
{
    machine().unsavedWork = unsaved;
}

bool writeConsoleLine(const char* line)
{
    machine().consoleLines.emplace_back(line);
    machine().events.push_back("console " + std::string(line));
    return true;
}

void writeErrorLine(const char* line)
{
    machine().errorLines.emplace_back(line);
    machine().events.push_back("error " + std::string(line));
}

void exitProgram(int status)
{
    if (scripted::exitCatchers > 0) {
        // Unwinds to the innermost `runCatchingExit`, which returns the status, so a test goes on
        // after the program has left.
        throw scripted::ProgramExit{status};
    }
    // `_Exit` runs no exit handlers and need not write out buffered streams, so they are flushed
    // first.
    std::fflush(nullptr);
    std::_Exit(status);
}

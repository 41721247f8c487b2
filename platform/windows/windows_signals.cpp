// SPDX-License-Identifier: GPL-2.0-or-later
// Leave requests from outside on Windows: Ctrl+C, Ctrl+Break and the closing of a console
// the program runs in, or the end of the session.
#include "platform/signals.h"

#include <windows.h>

#include <atomic>
#include <csignal>

namespace {

std::atomic<int> pendingSignal{0};
// Set while a leave request waits; a thread that wakes the backend blocks on it.
HANDLE leaveEvent = nullptr;
// Windows ends the process once a close handler returns; the program gets this long to
// leave by itself first.
constexpr DWORD CloseGraceMs = 4000;

void noteLeave(int signal)
{
    pendingSignal = signal;
    SetEvent(leaveEvent);
}

// raise() and a console's Ctrl+C come here; the C runtime resets the handler each time.
extern "C" void askToLeaveOnSignal(int signal)
{
    std::signal(signal, askToLeaveOnSignal);
    noteLeave(signal);
}

// A console's Ctrl+Break, its closing and the end of the session.
BOOL WINAPI askToLeave(DWORD event)
{
    const bool closing =
        event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT;
    if (event == CTRL_C_EVENT) {
        return FALSE;  // the C runtime's SIGINT
    }
    noteLeave(closing ? SIGTERM : SIGINT);
    if (closing) {
        Sleep(CloseGraceMs);
    }
    return TRUE;
}

}  // namespace

void installSignalHandlers()
{
    if (leaveEvent == nullptr) {
        leaveEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        SetConsoleCtrlHandler(askToLeave, TRUE);
        std::signal(SIGINT, askToLeaveOnSignal);
        std::signal(SIGTERM, askToLeaveOnSignal);
    }
}

// A closed pipe and a full disk fail the write itself here.
void ignoreWriteSignals() { }

// Inputs are read, never mapped, here.
void endOnCutShortInput(const char*) { }

int leaveSignal()
{
    return pendingSignal;
}

void waitForLeaveSignal()
{
    while (pendingSignal == 0 && leaveEvent != nullptr) {
        WaitForSingleObject(leaveEvent, INFINITE);
    }
}

void clearLeaveSignal()
{
    pendingSignal = 0;
    if (leaveEvent != nullptr) {
        ResetEvent(leaveEvent);
    }
}

const char* signalName(int signal)
{
    switch (signal) {
    case SIGINT: return "SIGINT";
    case SIGTERM: return "SIGTERM";
    default: return "a signal";
    }
}

// SPDX-License-Identifier: GPL-2.0-or-later
// A web page has no signals: nothing from outside asks the program to leave.
#include "platform/signals.h"

void installSignalHandlers() { }

void ignoreWriteSignals() { }

// Inputs are read, never mapped, here.
void endOnCutShortInput(const char*) { }

int leaveSignal()
{
    return 0;
}

// Never called in a page (no thread waits there); returns at once rather than hang.
void waitForLeaveSignal() { }

void clearLeaveSignal() { }

const char* signalName(int)
{
    return "a signal";
}

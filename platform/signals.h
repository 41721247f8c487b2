// SPDX-License-Identifier: GPL-2.0-or-later
// Signals from outside: those that ask the program to leave, and those it must survive.
#pragma once

// SIGINT, SIGTERM and SIGHUP then ask the program to leave, as ESC does, once the pass or
// wait in progress is over; SIGPIPE and SIGXFSZ are ignored, so that a closed standard
// output or the file size limit fails a write instead of ending the program.
void installSignalHandlers();
// Only SIGPIPE and SIGXFSZ ignored, for a program that leaves on the other signals the
// ordinary way.
void ignoreWriteSignals();
// A mapped input file that another program cuts short while it is read ends the program
// with status 1 and "PROGRAM: an input file was cut short while it was read" instead of a
// crash; PROGRAM must live as long as the program.
void endOnCutShortInput(const char* program);
// The signal that asked the program to leave; 0 while none has.
int leaveSignal();
// Blocks until a signal asks the program to leave (at once if one already has), for a
// thread that wakes a waiting backend.
void waitForLeaveSignal();
// Forgets a signal that came, for a fresh start.
void clearLeaveSignal();
// "SIGINT", "SIGTERM" or "SIGHUP" for those signals, else "a signal".
const char* signalName(int signal);

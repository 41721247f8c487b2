// SPDX-License-Identifier: GPL-2.0-or-later
// Ways out while the program waits on something outside it, such as a pipe's writer.
#pragma once

#include <chrono>

// Takes the events that came in and shows what was drawn; then, once the window was
// closed, ESC typed or a leave signal came, why the program is asked to leave, else null.
const char* leaveRequest();

// The save of unsaved work a leave signal makes when the program cannot end by itself in
// time (a display that stopped answering holds it in a call): run by the backend from
// another thread just before it ends the program, waiting at most wait for a save the
// program itself has under way.
using HeldUpLeaveSave = void (*)(std::chrono::milliseconds wait);
void setHeldUpLeaveSave(HeldUpLeaveSave save);
void saveWhileHeldUp(std::chrono::milliseconds wait);

// SPDX-License-Identifier: GPL-2.0-or-later
// Ways out while the program waits on something outside it, such as a pipe's writer.
#pragma once

// Takes the events that came in and shows what was drawn; then, once the window was
// closed, ESC typed or a leave signal came, why the program is asked to leave, else null.
const char* leaveRequest();

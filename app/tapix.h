// SPDX-License-Identifier: GPL-2.0-or-later
// The program's entry, reachable under another name when the program is embedded in tests.
#pragma once

struct Session;

// Start-up, main loop and shutdown on a fresh session; the result is the process's exit
// status.
int tapixMain(int argc, char* argv[]);
// The same on the session given, which a test builds fresh and may watch while it runs.
int tapixMain(int argc, char* argv[], Session& session);

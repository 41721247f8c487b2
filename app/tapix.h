// The program's entry, reachable under another name when the program is embedded in tests.
#pragma once

// Start-up, main loop and shutdown; the result is the process's exit status.
int tapixMain(int argc, char* argv[]);

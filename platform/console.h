// SPDX-License-Identifier: GPL-2.0-or-later
// Console output and the way out of the process.
#pragma once

// Writes the line and a newline to standard output; false, with errno saying why, when it
// could not be written (a full disk, a closed standard output).
bool writeConsoleLine(const char* line);
// Writes the line and a newline to standard error.
void writeErrorLine(const char* line);
// Ends the process with the status (-1 is 255).
[[noreturn]] void exitProgram(int status);

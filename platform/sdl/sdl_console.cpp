// SPDX-License-Identifier: GPL-2.0-or-later
// Console lines and the way out of the process for the window backend.
#include "platform/sdl/sdl_backend.h"

#include "platform/console.h"

#include <cstdio>
#include <cstdlib>

namespace {

// POSIX keeps the low 8 bits of a status, so -1 ends as 255.
constexpr int ExitStatusMask = 0xFF;

void writeLine(std::FILE* stream, const char* line)
{
    std::fputs(line, stream);
    std::fputc('\n', stream);
    std::fflush(stream);
    // Only the program's own lines are shown beside the streams, once its start-up has
    // reached the window system (the mouse's reset); the answers to the command line,
    // --help a line at a time among them, stay on the streams and open nothing.
    if (sdl::backend().videoTried) {
        sdl::showConsoleLine(line);
    }
}

}  // namespace

void writeConsoleLine(const char* line)
{
    writeLine(stdout, line);
}

void writeErrorLine(const char* line)
{
    writeLine(stderr, line);
}

void exitProgram(int status)
{
    sdl::closeWindow();
    if (sdl::backend().videoReady) {
        SDL_Quit();
    }
    std::exit(status & ExitStatusMask);
}

// SPDX-License-Identifier: GPL-2.0-or-later
// Answers --help, --version and a wrong option before the program's static objects start:
// the mouse is reset while they are built, and that reset opens the window system, which
// a question about the program must neither need nor touch.
#include "app/command_line.h"

#include <cstdlib>

namespace {

// glibc hands each .init_array entry the process's arguments; priority 101 runs this
// before every static constructor of the default priority.
__attribute__((constructor(101))) void answerBeforeStart(int argc, char* argv[], char*[])
{
    if (argv == nullptr) {
        return;
    }
    const CommandLine commandLine = readCommandLine(argc, argv);
    if (commandLine.request != CommandLineRequest::Run) {
        std::exit(answerCommandLine(commandLine));
    }
}

}  // namespace

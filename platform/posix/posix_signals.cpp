// SPDX-License-Identifier: GPL-2.0-or-later
// Signal handling on POSIX systems, shared by both backends.
#include "platform/signals.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <initializer_list>
#include <poll.h>
#include <unistd.h>

namespace {

volatile std::sig_atomic_t pendingSignal = 0;
// A pipe the handler writes a byte to, so that a thread can block until a signal comes.
int wakePipe[2] = {-1, -1};

extern "C" void askToLeave(int signal)
{
    pendingSignal = signal;
    if (wakePipe[1] >= 0) {
        const int saved = errno;
        const char byte = 1;
        [[maybe_unused]] const ssize_t written = write(wakePipe[1], &byte, 1);
        errno = saved;
    }
}

const char* cutShortProgram = "";

// Reading a mapped page past the end of a file that shrank raises SIGBUS.
extern "C" void reportCutShortInput(int)
{
    constexpr char Message[] = ": an input file was cut short while it was read\n";
    [[maybe_unused]] ssize_t written =
        write(STDERR_FILENO, cutShortProgram, strlen(cutShortProgram));
    written = write(STDERR_FILENO, Message, sizeof Message - 1);
    _exit(1);
}

}  // namespace

void endOnCutShortInput(const char* program)
{
    cutShortProgram = program;
    struct sigaction report { };
    report.sa_handler = reportCutShortInput;
    sigemptyset(&report.sa_mask);
    sigaction(SIGBUS, &report, nullptr);
}

void installSignalHandlers()
{
    if (wakePipe[0] < 0 && pipe2(wakePipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        wakePipe[0] = wakePipe[1] = -1;
    }
    struct sigaction leave { };
    leave.sa_handler = askToLeave;
    sigemptyset(&leave.sa_mask);
    // Waits in progress run to their end, and reads and writes are not cut short.
    leave.sa_flags = SA_RESTART;
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        sigaction(signal, &leave, nullptr);
    }
    ignoreWriteSignals();
}

void ignoreWriteSignals()
{
    struct sigaction ignore { };
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    for (const int signal : {SIGPIPE, SIGXFSZ}) {
        sigaction(signal, &ignore, nullptr);
    }
}

int leaveSignal()
{
    return pendingSignal;
}

void waitForLeaveSignal()
{
    pollfd wake{wakePipe[0], POLLIN, 0};
    while (pendingSignal == 0) {
        if (wakePipe[0] < 0) {
            pause();
        } else if (poll(&wake, 1, -1) < 0 && errno != EINTR) {
            return;
        }
    }
}

void clearLeaveSignal()
{
    pendingSignal = 0;
    char bytes[64];
    while (wakePipe[0] >= 0 && read(wakePipe[0], bytes, sizeof bytes) > 0) { }
}

const char* signalName(int signal)
{
    switch (signal) {
    case SIGINT: return "SIGINT";
    case SIGTERM: return "SIGTERM";
    case SIGHUP: return "SIGHUP";
    default: return "a signal";
    }
}

// Signal handling on POSIX systems, shared by both backends.
#include "platform/signals.h"

#include <csignal>
#include <initializer_list>

namespace {

volatile std::sig_atomic_t pendingSignal = 0;

extern "C" void askToLeave(int signal)
{
    pendingSignal = signal;
}

}  // namespace

void installSignalHandlers()
{
    struct sigaction leave { };
    leave.sa_handler = askToLeave;
    sigemptyset(&leave.sa_mask);
    // Waits in progress run to their end, and reads and writes are not cut short.
    leave.sa_flags = SA_RESTART;
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        sigaction(signal, &leave, nullptr);
    }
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

void clearLeaveSignal()
{
    pendingSignal = 0;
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

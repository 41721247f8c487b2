// SPDX-License-Identifier: GPL-2.0-or-later
// The standard streams on POSIX systems: a converter's input and output, and standard
// error sent to /dev/null for a while. Apart from the files themselves, so that what needs
// only these needs no more of the service.
#include "platform/files.h"
#include "platform/stream_chunks.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

bool readStandardInput(std::size_t maxBytes, std::vector<std::uint8_t>& bytes, std::string& reason)
{
    return readChunks(maxBytes, bytes, reason, [](std::uint8_t* chunk, std::size_t size) {
        ssize_t got = 0;
        do {
            got = read(STDIN_FILENO, chunk, size);
        } while (got < 0 && errno == EINTR);
        return static_cast<long long>(got);
    });
}

bool writeStandardOutput(std::span<const std::uint8_t> bytes, std::string& reason)
{
    return writeChunks(bytes, reason, [](const std::uint8_t* chunk, std::size_t size) {
        ssize_t wrote = 0;
        do {
            wrote = write(STDOUT_FILENO, chunk, size);
        } while (wrote < 0 && errno == EINTR);
        return static_cast<long long>(wrote);
    });
}

void withoutStandardError(const std::function<void()>& work)
{
    std::fflush(stderr);
    const int nowhere = open("/dev/null", O_WRONLY);
    const int saved = nowhere >= 0 ? dup(STDERR_FILENO) : -1;
    if (saved >= 0) {
        dup2(nowhere, STDERR_FILENO);
    }
    if (nowhere >= 0) {
        close(nowhere);
    }
    work();
    if (saved >= 0) {
        std::fflush(stderr);
        dup2(saved, STDERR_FILENO);
        close(saved);
    }
}

bool standardErrorIsTerminal()
{
    return isatty(STDERR_FILENO) == 1;
}

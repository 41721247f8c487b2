// SPDX-License-Identifier: GPL-2.0-or-later
// The standard streams on POSIX systems: a converter's input and output, and standard
// error sent to /dev/null for a while. Apart from the files themselves, so that what needs
// only these needs no more of the service.
#include "platform/files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

bool readStandardInput(std::size_t maxBytes, std::vector<std::uint8_t>& bytes, std::string& reason)
{
    std::uint8_t chunk[65536];
    while (bytes.size() < maxBytes) {
        const ssize_t got = read(STDIN_FILENO, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            reason = std::strerror(errno);
            return false;
        }
        if (got == 0)
            return true;
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    return true;
}

bool writeStandardOutput(std::span<const std::uint8_t> bytes, std::string& reason)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t wrote = write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0) {
            reason = wrote < 0 ? std::strerror(errno) : "nothing written";
            return false;
        }
        done += static_cast<std::size_t>(wrote);
    }
    return true;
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

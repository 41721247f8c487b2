// The files service on POSIX systems.
#include "platform/files.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr const char* TemporarySuffix = ".XXXXXX";
constexpr mode_t NewFileMode = 0666;
constexpr std::size_t ReadChunkBytes = 65536;

std::string reasonOf(int error)
{
    return std::strerror(error);
}

// Appends up to maxBytes from the descriptor; a read error counts as the end.
void readUpTo(int descriptor, std::size_t maxBytes, std::vector<std::uint8_t>& bytes)
{
    while (bytes.size() < maxBytes) {
        const std::size_t start = bytes.size();
        const std::size_t want = std::min(ReadChunkBytes, maxBytes - start);
        bytes.resize(start + want);
        const ssize_t got = read(descriptor, bytes.data() + start, want);
        if (got < 0 && errno == EINTR) {
            bytes.resize(start);
            continue;
        }
        bytes.resize(start + (got > 0 ? static_cast<std::size_t>(got) : 0));
        if (got <= 0)
            return;
    }
}

// mkstemp makes its file private; a finished output file gets the mode a plain
// create would have given it.
mode_t creationMode()
{
    const mode_t mask = umask(0);
    umask(mask);
    return NewFileMode & ~mask;
}

bool writeAll(int descriptor, std::span<const std::uint8_t> bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t wrote = write(descriptor, bytes.data() + done, bytes.size() - done);
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0)
            return false;
        done += static_cast<std::size_t>(wrote);
    }
    return true;
}

}  // namespace

bool readInputFile(const std::string& name, std::size_t maxBytes, std::vector<std::uint8_t>& bytes,
                   std::string& reason)
{
    bytes.clear();
    const int descriptor = open(name.c_str(), O_RDONLY);
    if (descriptor < 0) {
        reason = reasonOf(errno);
        return false;
    }
    struct stat status { };
    if (fstat(descriptor, &status) != 0) {
        reason = reasonOf(errno);
        close(descriptor);
        return false;
    }
    // Pipes count so that a screen can come from a process substitution.
    if (!S_ISREG(status.st_mode) && !S_ISFIFO(status.st_mode)) {
        reason = reasonOf(S_ISDIR(status.st_mode) ? EISDIR : ENODEV);
        close(descriptor);
        return false;
    }
    readUpTo(descriptor, maxBytes, bytes);
    close(descriptor);
    return true;
}

bool readTextFile(const std::string& name, std::vector<std::uint8_t>& bytes)
{
    bytes.clear();
    const int descriptor = open(name.c_str(), O_RDONLY | O_NONBLOCK);
    if (descriptor < 0)
        return false;
    struct stat status { };
    if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        close(descriptor);
        return false;
    }
    readUpTo(descriptor, static_cast<std::size_t>(status.st_size), bytes);
    close(descriptor);
    return true;
}

bool writeOutputFile(const std::string& name, std::span<const std::uint8_t> bytes,
                     std::string& reason)
{
    std::string temporaryName = name + TemporarySuffix;
    const int descriptor = mkstemp(temporaryName.data());
    if (descriptor < 0) {
        reason = reasonOf(errno);
        return false;
    }
    bool written = fchmod(descriptor, creationMode()) == 0 && writeAll(descriptor, bytes);
    int error = errno;
    if (close(descriptor) != 0 && written) {
        written = false;
        error = errno;
    }
    if (written && std::rename(temporaryName.c_str(), name.c_str()) != 0) {
        written = false;
        error = errno;
    }
    if (!written) {
        std::remove(temporaryName.c_str());
        reason = reasonOf(error);
    }
    return written;
}

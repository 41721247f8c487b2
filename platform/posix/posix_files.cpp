// SPDX-License-Identifier: GPL-2.0-or-later
// The files service on POSIX systems.
#include "platform/files.h"

#include "platform/leaving.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <poll.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr const char* TemporaryPattern = ".tapix-XXXXXX";
constexpr mode_t NewFileMode = 0666;
// Beyond this many names in use in a row a save gives up rather than search on.
constexpr int MaximumNameTries = 0x10000;
constexpr std::size_t ReadChunkBytes = 65536;
constexpr int PollIntervalMs = 20;
// How long a pipe or device may keep the start-up waiting for its first byte.
constexpr auto FirstDataWait = std::chrono::seconds(10);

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

// mkstemp makes its file private; a finished output file gets the mode a plain
// create would have given it.
mode_t creationMode()
{
    const mode_t mask = umask(0);
    umask(mask);
    return NewFileMode & ~mask;
}

// A file written and flushed to disk that has no name of its own yet: an unnamed file
// where the file system has them, so that not even kill -9 leaves a trace, else a
// temporary name in the same folder.
struct PreparedFile {
    int descriptor = -1;
    std::string temporaryName;
};

bool retried(int result)
{
    return result < 0 && errno == EINTR;
}

int openUnnamedFile()
{
    // linkat names an unnamed file only through its /proc entry (or with a privilege).
    if (access("/proc/self/fd", X_OK) != 0) {
        errno = EOPNOTSUPP;
        return -1;
    }
    return open(".", O_TMPFILE | O_WRONLY | O_CLOEXEC, NewFileMode);
}

void discard(PreparedFile& file)
{
    if (file.descriptor >= 0) {
        close(file.descriptor);
    }
    if (!file.temporaryName.empty()) {
        unlink(file.temporaryName.c_str());
    }
    file = {};
}

bool prepareFile(std::span<const std::uint8_t> bytes, PreparedFile& file, std::string& reason)
{
    file.descriptor = openUnnamedFile();
    // Also when the unnamed file fails for other reasons: a plain create then gives the
    // reason a user understands (a removed folder refuses O_TMPFILE as not permitted).
    if (file.descriptor < 0) {
        file.temporaryName = TemporaryPattern;
        file.descriptor = mkostemp(file.temporaryName.data(), O_CLOEXEC);
        if (file.descriptor >= 0 && fchmod(file.descriptor, creationMode()) != 0) {
            reason = reasonOf(errno);
            unlink(file.temporaryName.c_str());
            close(file.descriptor);
            file = {};
            return false;
        }
        if (file.descriptor < 0) {
            file.temporaryName.clear();
        }
    }
    if (file.descriptor < 0) {
        reason = reasonOf(errno);
        return false;
    }
    int result = 0;
    bool written = writeAll(file.descriptor, bytes);
    while (written && retried(result = fsync(file.descriptor))) { }
    written = written && result == 0;
    if (!written) {
        reason = reasonOf(errno);
    }
    if (written && !file.temporaryName.empty()) {
        written = close(file.descriptor) == 0;
        file.descriptor = -1;
        if (!written) {
            reason = reasonOf(errno);
        }
    }
    if (!written) {
        discard(file);
    }
    return written;
}

// Links the prepared file under the name unless something of any kind has it already.
bool giveName(PreparedFile& file, const std::string& name, int& error)
{
    bool named = false;
    if (file.temporaryName.empty()) {
        const std::string entry = "/proc/self/fd/" + std::to_string(file.descriptor);
        named = linkat(AT_FDCWD, entry.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0;
    } else {
        named = link(file.temporaryName.c_str(), name.c_str()) == 0;
        // File systems without hard links can still rename without replacing.
        if (!named && (errno == EPERM || errno == EOPNOTSUPP)) {
            named = renameat2(AT_FDCWD, file.temporaryName.c_str(), AT_FDCWD, name.c_str(),
                              RENAME_NOREPLACE) == 0;
            if (named) {
                file.temporaryName.clear();
            }
        }
    }
    error = named ? 0 : errno;
    return named;
}

bool syncFolder(int& error, const std::string& folderName = ".")
{
    const int folder = open(folderName.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) {
        error = errno;
        return false;
    }
    int result = 0;
    while (retried(result = fsync(folder))) { }
    // Some file systems cannot flush a folder; their entries are then as safe as they get.
    const bool synced = result == 0 || errno == EINVAL;
    error = synced ? 0 : errno;
    close(folder);
    return synced;
}

// Reads a pipe or device as data comes, answering the window meanwhile; gives up when
// the program is asked to leave, or when nothing at all came for a while (a pipe with no
// writer). Once data has come, it may come as slowly as it likes.
bool readWaiting(int descriptor, std::size_t maxBytes, std::vector<std::uint8_t>& bytes,
                 std::string& reason)
{
    const auto giveUpAt = std::chrono::steady_clock::now() + FirstDataWait;
    bool anything = false;
    while (bytes.size() < maxBytes) {
        pollfd ready{descriptor, POLLIN, 0};
        const int polled = poll(&ready, 1, PollIntervalMs);
        if (polled > 0) {
            const std::size_t start = bytes.size();
            bytes.resize(maxBytes);
            const ssize_t got = ::read(descriptor, bytes.data() + start, maxBytes - start);
            bytes.resize(start + (got > 0 ? static_cast<std::size_t>(got) : 0));
            if (got < 0 && (errno == EAGAIN || errno == EINTR)) {
                continue;
            }
            // The end of the data, or a read error, which counts as its end.
            if (got <= 0) {
                return true;
            }
            anything = true;
            continue;
        }
        if (polled < 0 && errno != EINTR) {
            return true;
        }
        if (const char* leave = leaveRequest()) {
            reason = std::string("stopped waiting for data: ") + leave;
            return false;
        }
        if (!anything && std::chrono::steady_clock::now() >= giveUpAt) {
            reason = "nothing was written to it within " +
                std::to_string(
                         std::chrono::duration_cast<std::chrono::seconds>(FirstDataWait).count()) +
                " seconds";
            return false;
        }
    }
    return true;
}

}  // namespace

bool readInputFile(const std::string& name, std::size_t maxBytes, std::vector<std::uint8_t>& bytes,
                   std::string& reason)
{
    bytes.clear();
    // Not blocking, so that a pipe nobody writes to yet keeps the window answering.
    const int descriptor = open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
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
    if (S_ISDIR(status.st_mode)) {
        reason = reasonOf(EISDIR);
        close(descriptor);
        return false;
    }
    const bool read = S_ISREG(status.st_mode) ? (readUpTo(descriptor, maxBytes, bytes), true)
                                              : readWaiting(descriptor, maxBytes, bytes, reason);
    close(descriptor);
    return read;
}

bool readTextFile(const std::string& name, std::size_t maxBytes, std::vector<std::uint8_t>& bytes)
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
    readUpTo(descriptor, std::min(maxBytes, static_cast<std::size_t>(status.st_size)), bytes);
    close(descriptor);
    return true;
}

bool writeNewFile(std::span<const std::uint8_t> bytes, const std::function<std::string()>& nextName,
                  std::string& name, std::string& reason)
{
    // Names in use are passed over at once, so that a save that fails names the number it
    // would have had; only the link below takes a name.
    name = nextName();
    struct stat existing { };
    for (int tries = 1; tries < MaximumNameTries && lstat(name.c_str(), &existing) == 0; ++tries) {
        name = nextName();
    }
    PreparedFile file;
    if (!prepareFile(bytes, file, reason)) {
        return false;
    }
    bool named = false;
    int error = 0;
    for (int tries = 0; tries < MaximumNameTries; ++tries) {
        if (tries > 0) {
            name = nextName();
        }
        named = giveName(file, name, error);
        if (named || error != EEXIST) {
            break;
        }
    }
    discard(file);
    // The new entry reaches the disk only with its folder; a name that may not last is
    // taken back, as the save is reported lost.
    if (named && !syncFolder(error)) {
        unlink(name.c_str());
        named = false;
    }
    if (!named) {
        reason = reasonOf(error);
    }
    return named;
}

bool writeOutputFile(const std::string& name, std::span<const std::uint8_t> bytes,
                     std::string& reason)
{
    std::string temporaryName = name + ".XXXXXX";
    const int descriptor = mkostemp(temporaryName.data(), O_CLOEXEC);
    if (descriptor < 0) {
        reason = reasonOf(errno);
        return false;
    }
    int result = 0;
    bool written = fchmod(descriptor, creationMode()) == 0 && writeAll(descriptor, bytes);
    while (written && retried(result = fsync(descriptor))) { }
    written = written && result == 0;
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
        unlink(temporaryName.c_str());
        reason = reasonOf(error);
        return false;
    }
    const std::size_t slash = name.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "."
        : slash == 0                                      ? "/"
                                                          : name.substr(0, slash);
    // As with numbered saves, a name that may not last is taken back.
    if (!syncFolder(error, folder)) {
        unlink(name.c_str());
        reason = reasonOf(error);
        return false;
    }
    return true;
}

bool isRegularFile(const std::string& name)
{
    struct stat status { };
    return stat(name.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

// SPDX-License-Identifier: GPL-2.0-or-later
// The files service on POSIX systems.
#include "platform/files.h"

#include "platform/leaving.h"
#include "platform/new_file.h"
#include "platform/posix/posix_files.h"
#include "platform/posix/posix_mapped_inputs.h"
#include "platform/processes.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <poll.h>
#include <string>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

bool unnamedFilesAllowed = true;

namespace {

// Short, so that a name of any length allowed has room for its temporary beside it.
constexpr const char* TemporaryPrefix = ".tapix-";
constexpr std::size_t TemporaryLetters = 6;
constexpr int TemporaryNameTries = 100;
constexpr int MaximumLinkHops = 40;
constexpr mode_t NewFileMode = 0666;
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

bool retried(int result)
{
    return result < 0 && errno == EINTR;
}

bool sameFile(const struct stat& one, const struct stat& other)
{
    return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

std::string folderOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

std::string inFolder(const std::string& folder, const std::string& entry)
{
    return folder == "." ? entry : folder == "/" ? "/" + entry : folder + "/" + entry;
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

bool writeAndSync(int descriptor, std::span<const std::uint8_t> bytes, int& error)
{
    int result = 0;
    bool written = writeAll(descriptor, bytes);
    while (written && retried(result = fsync(descriptor))) { }
    written = written && result == 0;
    error = written ? 0 : errno;
    return written;
}

// An unnamed file in the folder where the file system has them (linkat names one only
// through its /proc entry, or with a privilege), so that not even kill -9 leaves a trace.
int openUnnamedFile(const std::string& folder)
{
    if (!unnamedFilesAllowed || access("/proc/self/fd", X_OK) != 0) {
        errno = EOPNOTSUPP;
        return -1;
    }
    return open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, NewFileMode);
}

std::string procEntry(int descriptor)
{
    return "/proc/self/fd/" + std::to_string(descriptor);
}

// A short temporary name that is free now, whatever the length of the name it stands for.
std::string freeTemporaryName(const std::string& folder)
{
    static constexpr char Letters[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    // Each thread draws from its own sequence, so that saves from several threads never
    // share one.
    thread_local std::uint64_t state = static_cast<std::uint64_t>(getpid()) * 0x9E3779B97F4A7C15u ^
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
        std::hash<std::thread::id>{}(std::this_thread::get_id());
    std::string leaf = TemporaryPrefix;
    for (std::size_t i = 0; i < TemporaryLetters; ++i) {
        state = state * 6364136223846793005u + 1442695040888963407u;
        leaf += Letters[(state >> 33) % (sizeof Letters - 1)];
    }
    return inFolder(folder, leaf);
}

// Removes the temporary files that a killed save left in the folder: those that no
// running copy holds locked. A file system without locks keeps them.
void removeStaleTemporaries(const std::string& folder)
{
    DIR* entries = opendir(folder.c_str());
    if (entries == nullptr) {
        return;
    }
    const std::size_t prefixLength = std::strlen(TemporaryPrefix);
    while (const dirent* entry = readdir(entries)) {
        const std::string leaf = entry->d_name;
        if (leaf.size() != prefixLength + TemporaryLetters ||
            leaf.compare(0, prefixLength, TemporaryPrefix) != 0) {
            continue;
        }
        const std::string path = inFolder(folder, leaf);
        const int descriptor = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (descriptor < 0) {
            continue;
        }
        struct stat opened { };
        struct stat named { };
        if (fstat(descriptor, &opened) == 0 && S_ISREG(opened.st_mode) &&
            flock(descriptor, LOCK_EX | LOCK_NB) == 0 && lstat(path.c_str(), &named) == 0 &&
            sameFile(opened, named)) {
            unlink(path.c_str());
        }
        close(descriptor);
    }
    closedir(entries);
}

// A new file under a short temporary name in the folder, locked while it is written so
// that another copy's clean-up leaves it alone. The file is made before it is locked:
// one removed in between is given up for another.
int createLockedTemporary(const std::string& folder, std::string& name)
{
    for (int attempt = 0; attempt < TemporaryNameTries; ++attempt) {
        // Created with the mode of a plain create, so that the kernel applies the umask:
        // reading the umask would mean changing it, under the feet of other threads.
        name = freeTemporaryName(folder);
        const int descriptor =
            open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, NewFileMode);
        if (descriptor < 0 && errno == EEXIST) {
            continue;
        }
        if (descriptor < 0) {
            return -1;
        }
        struct stat opened { };
        struct stat named { };
        const bool locked = flock(descriptor, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK;
        if (locked && fstat(descriptor, &opened) == 0 && lstat(name.c_str(), &named) == 0 &&
            sameFile(opened, named)) {
            return descriptor;
        }
        close(descriptor);
    }
    errno = EEXIST;
    return -1;
}

// A file written and flushed to disk that has no name of its own yet: an unnamed file
// where the file system has them, else a locked temporary name in the same folder.
struct PreparedFile {
    int descriptor = -1;
    std::string folder = ".";
    std::string temporaryName;

    PreparedFile() = default;
    PreparedFile(const PreparedFile&) = delete;
    PreparedFile& operator=(const PreparedFile&) = delete;
    ~PreparedFile() { discard(); }

    void discard()
    {
        // The name goes first, while the lock still keeps other copies off it.
        if (!temporaryName.empty()) {
            unlink(temporaryName.c_str());
            temporaryName.clear();
        }
        if (descriptor >= 0) {
            close(descriptor);
            descriptor = -1;
        }
    }

    // Opens the file in the folder with the mode given, or a plain create's.
    bool open(const std::string& where, int& error)
    {
        folder = where;
        descriptor = openUnnamedFile(folder);
        // Also when the unnamed file fails for other reasons: a plain create then gives
        // the reason a user understands (a removed folder refuses O_TMPFILE as not
        // permitted).
        if (descriptor < 0) {
            removeStaleTemporaries(folder);
            descriptor = createLockedTemporary(folder, temporaryName);
            if (descriptor < 0) {
                temporaryName.clear();
            }
        }
        error = descriptor < 0 ? errno : 0;
        return descriptor >= 0;
    }

    bool unnamed() const { return temporaryName.empty(); }

    // Links the file under the name unless something of any kind has it.
    bool link(const std::string& name, int& error)
    {
        bool named = false;
        if (unnamed()) {
            named = linkat(AT_FDCWD, procEntry(descriptor).c_str(), AT_FDCWD, name.c_str(),
                           AT_SYMLINK_FOLLOW) == 0;
        } else {
            named = ::link(temporaryName.c_str(), name.c_str()) == 0;
            // File systems without hard links can still rename without replacing.
            if (!named && (errno == EPERM || errno == EOPNOTSUPP)) {
                named = renameat2(AT_FDCWD, temporaryName.c_str(), AT_FDCWD, name.c_str(),
                                  RENAME_NOREPLACE) == 0;
                if (named) {
                    temporaryName.clear();
                }
            }
        }
        error = named ? 0 : errno;
        return named;
    }

    // Puts the file under the name, replacing a regular file that has it.
    bool replace(const std::string& name, int& error)
    {
        if (unnamed()) {
            if (link(name, error)) {
                return true;
            }
            if (error != EEXIST) {
                return false;
            }
            // An unnamed file cannot be renamed: it gets a short name of its own first,
            // locked through this descriptor before it has the name, so that no other
            // copy's clean-up takes it.
            flock(descriptor, LOCK_EX | LOCK_NB);
            std::string linked;
            for (int attempt = 0; attempt < TemporaryNameTries; ++attempt) {
                linked = freeTemporaryName(folder);
                if (link(linked, error) || error != EEXIST) {
                    break;
                }
            }
            if (error != 0) {
                return false;
            }
            temporaryName = linked;
        }
        if (std::rename(temporaryName.c_str(), name.c_str()) != 0) {
            error = errno;
            return false;
        }
        temporaryName.clear();
        error = 0;
        return true;
    }
};

class PosixUnnamedFile final : public UnnamedFile {
public:
    PreparedFile file;

    Naming giveName(const std::string& name, std::string& reason) override
    {
        int error = 0;
        if (!file.link(name, error)) {
            reason = reasonOf(error);
            return error == EEXIST ? Naming::Taken : Naming::Failed;
        }
        file.discard();
        // The new entry reaches the disk only with its folder; a name that may not last
        // is taken back, as the save is reported lost.
        if (!syncFolder(error)) {
            unlink(name.c_str());
            reason = reasonOf(error);
            return Naming::Failed;
        }
        return Naming::Named;
    }
};

// Where a name finally leads through its symbolic links (the name itself when it is
// none), so that a link keeps leading to the file written. A target that does not exist
// yet is fine; a loop gives ELOOP.
bool followLinks(const std::string& name, std::string& target, int& error)
{
    target = name;
    for (int hops = 0; hops < MaximumLinkHops; ++hops) {
        struct stat status { };
        if (lstat(target.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) {
            return true;
        }
        std::string leadsTo(static_cast<std::size_t>(PATH_MAX), '\0');
        const ssize_t length = readlink(target.c_str(), leadsTo.data(), leadsTo.size());
        if (length < 0) {
            error = errno;
            return false;
        }
        leadsTo.resize(static_cast<std::size_t>(length));
        target = leadsTo.starts_with('/') ? leadsTo : inFolder(folderOf(target), leadsTo);
    }
    error = ELOOP;
    return false;
}

// A FIFO, a device or a socket takes the bytes as it is.
bool writeIntoSpecialFile(const std::string& name, std::span<const std::uint8_t> bytes, int& error)
{
    const int descriptor = open(name.c_str(), O_WRONLY | O_CLOEXEC);
    if (descriptor < 0) {
        error = errno;
        return false;
    }
    bool written = writeAll(descriptor, bytes);
    error = written ? 0 : errno;
    if (close(descriptor) != 0 && written) {
        written = false;
        error = errno;
    }
    return written;
}

// A file with other hard links is written in place, so that every link sees the new
// bytes, but only once a complete copy is safe on disk beside it: should the write in
// place fail, the copy takes the name.
bool writeInPlace(const std::string& name, const std::string& folder,
                  std::span<const std::uint8_t> bytes, int& error)
{
    PreparedFile copy;
    copy.folder = folder;
    removeStaleTemporaries(folder);
    copy.descriptor = createLockedTemporary(folder, copy.temporaryName);
    if (copy.descriptor < 0) {
        copy.temporaryName.clear();
        error = errno;
        return false;
    }
    if (!writeAndSync(copy.descriptor, bytes, error) || !syncFolder(error, folder)) {
        return false;
    }
    const int descriptor = open(name.c_str(), O_WRONLY | O_CLOEXEC);
    if (descriptor < 0) {
        error = errno;
        return false;
    }
    bool written = writeAll(descriptor, bytes);
    int result = 0;
    while (written && retried(result = ftruncate(descriptor, static_cast<off_t>(bytes.size())))) { }
    written = written && result == 0;
    while (written && retried(result = fsync(descriptor))) { }
    written = written && result == 0;
    error = written ? 0 : errno;
    close(descriptor);
    if (!written) {
        int ignored = 0;
        copy.replace(name, ignored);
        return false;
    }
    return true;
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
            // A chunk at a time: a large limit is not reserved before the data comes.
            const std::size_t start = bytes.size();
            const std::size_t want = std::min(ReadChunkBytes, maxBytes - start);
            bytes.resize(start + want);
            const ssize_t got = ::read(descriptor, bytes.data() + start, want);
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
    if (!S_ISREG(status.st_mode) && inChildProcess()) {
        // A child is given regular files only: this one was swapped for a pipe or device
        // after the program looked, and waiting for its data would answer the window here.
        reason = "it was replaced while it was opened";
        close(descriptor);
        return false;
    }
    const bool read = S_ISREG(status.st_mode) ? (readUpTo(descriptor, maxBytes, bytes), true)
                                              : readWaiting(descriptor, maxBytes, bytes, reason);
    close(descriptor);
    return read;
}

namespace {

// Smaller files are read: mapping them saves nothing worth a system call.
constexpr std::size_t SmallestMappedBytes = std::size_t{1} << 20;

}  // namespace

bool openInputBytes(const std::string& name, std::size_t maxBytes, InputBytes& input,
                    std::string& reason)
{
    input = InputBytes{};
    const int descriptor = open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor >= 0) {
        struct stat status { };
        const bool large = fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) &&
            static_cast<std::size_t>(status.st_size) >= SmallestMappedBytes;
        const std::size_t length =
            large ? std::min(maxBytes, static_cast<std::size_t>(status.st_size)) : 0;
        void* at =
            large ? mmap(nullptr, length, PROT_READ, MAP_PRIVATE, descriptor, 0) : MAP_FAILED;
        close(descriptor);
        if (at != MAP_FAILED) {
            const auto* start = static_cast<const std::uint8_t*>(at);
            addMappedInput({start, length});
            input.mapping =
                std::shared_ptr<const std::uint8_t>(start, [length](const std::uint8_t* mapped) {
                    removeMappedInput(mapped);
                    munmap(const_cast<std::uint8_t*>(mapped), length);
                });
            input.mappedSize = length;
            return true;
        }
    }
    return readInputFile(name, maxBytes, input.read, reason);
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

std::unique_ptr<UnnamedFile> prepareUnnamedFile(std::span<const std::uint8_t> bytes,
                                                std::string& reason)
{
    auto prepared = std::make_unique<PosixUnnamedFile>();
    int error = 0;
    if (!prepared->file.open(".", error) ||
        !writeAndSync(prepared->file.descriptor, bytes, error)) {
        reason = reasonOf(error);
        return nullptr;
    }
    return prepared;
}

bool nameInUse(const std::string& name)
{
    struct stat existing { };
    return lstat(name.c_str(), &existing) == 0;
}

bool writeOutputFile(const std::string& name, std::span<const std::uint8_t> bytes,
                     std::string& reason)
{
    int error = 0;
    struct stat existing { };
    const bool exists = stat(name.c_str(), &existing) == 0;
    if (!exists && errno != ENOENT) {
        reason = reasonOf(errno);
        return false;
    }
    if (exists && S_ISDIR(existing.st_mode)) {
        reason = reasonOf(EISDIR);
        return false;
    }
    // Nothing but a regular file is ever renamed over. The name is opened as it is, so
    // that /dev/stdout and the like reach what they stand for.
    if (exists && !S_ISREG(existing.st_mode)) {
        const bool written = writeIntoSpecialFile(name, bytes, error);
        reason = written ? "" : reasonOf(error);
        return written;
    }
    std::string target;
    if (!followLinks(name, target, error)) {
        reason = reasonOf(error);
        return false;
    }
    const std::string folder = folderOf(target);
    if (exists && existing.st_nlink > 1) {
        const bool written = writeInPlace(target, folder, bytes, error);
        reason = written ? "" : reasonOf(error);
        return written;
    }
    PreparedFile file;
    bool written = file.open(folder, error);
    // A file replaced keeps its mode, and its owner where that may be given.
    if (written && exists) {
        written = fchmod(file.descriptor, existing.st_mode & 07777) == 0;
        error = written ? 0 : errno;
        if (written) {
            [[maybe_unused]] const int kept =
                fchown(file.descriptor, existing.st_uid, existing.st_gid);
        }
    }
    written = written && writeAndSync(file.descriptor, bytes, error) && file.replace(target, error);
    file.discard();
    // As with numbered saves, a name that may not last is taken back.
    if (written && !syncFolder(error, folder)) {
        unlink(target.c_str());
        written = false;
    }
    reason = written ? "" : reasonOf(error);
    return written;
}

bool isRegularFile(const std::string& name)
{
    struct stat status { };
    return stat(name.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

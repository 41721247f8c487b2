// SPDX-License-Identifier: GPL-2.0-or-later
// What the fuzz targets share: failing loudly on a broken promise, and an in-memory file
// with a path that the program's own file code can open.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <sys/mman.h>
#include <unistd.h>

namespace fuzz {

// An abort is what libFuzzer counts as a crash and keeps the input of.
[[noreturn]] inline void fail(const char* what)
{
    std::fprintf(stderr, "tapix fuzz: %s\n", what);
    std::abort();
}

inline void require(bool holds, const char* what)
{
    if (!holds) {
        fail(what);
    }
}

// A regular file in memory, reached by name through /proc/self/fd: nothing on disk to
// clean up, and each fopen of the name reads it from the start.
class MemoryFile {
public:
    explicit MemoryFile(const char* name) : descriptor_(memfd_create(name, 0))
    {
        require(descriptor_ >= 0, "cannot create an in-memory file");
        path_ = "/proc/self/fd/" + std::to_string(descriptor_);
    }
    ~MemoryFile() { close(descriptor_); }
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;

    const char* path() const { return path_.c_str(); }

    void replaceContents(const std::uint8_t* data, std::size_t size)
    {
        require(ftruncate(descriptor_, 0) == 0, "cannot empty the in-memory file");
        std::size_t written = 0;
        while (written < size) {
            const ssize_t count =
                pwrite(descriptor_, data + written, size - written, static_cast<off_t>(written));
            require(count > 0, "cannot write the in-memory file");
            written += static_cast<std::size_t>(count);
        }
    }

private:
    int descriptor_;
    std::string path_;
};

}  // namespace fuzz

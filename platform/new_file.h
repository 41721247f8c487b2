// SPDX-License-Identifier: GPL-2.0-or-later
// What a files implementation gives the numbered names every system shares
// (output_names.cpp): a file written and flushed that has no name yet, and a way to give
// it a name that never replaces anything.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

enum class Naming { Named, Taken, Failed };

class UnnamedFile {
public:
    UnnamedFile() = default;
    UnnamedFile(const UnnamedFile&) = delete;
    UnnamedFile& operator=(const UnnamedFile&) = delete;
    // Removes whatever is left of a file that was never named.
    virtual ~UnnamedFile() = default;
    // Links or moves the file to the name unless anything of any kind has it (Taken: the
    // next name may be tried), the name's folder flushed after; Failed, and Taken too, give
    // the reason.
    virtual Naming giveName(const std::string& name, std::string& reason) = 0;
};

// The bytes in a file of their own in the current folder, flushed to disk; nullptr with
// the reason.
std::unique_ptr<UnnamedFile> prepareUnnamedFile(std::span<const std::uint8_t> bytes,
                                                std::string& reason);

// Whether anything of any kind has the name.
bool nameInUse(const std::string& name);

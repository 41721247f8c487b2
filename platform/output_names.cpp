// SPDX-License-Identifier: GPL-2.0-or-later
// The numbered names of saved files, shared by every files implementation: names in use
// are skipped, a name taken meanwhile sends the file on to the next, up to a limit.
#include "platform/files.h"
#include "platform/new_file.h"

#include <cstdio>

namespace {

constexpr std::size_t FileNumberDigits = 16;
// Beyond this many names in use in a row a save gives up rather than search on.
constexpr int MaximumNameTries = 0x10000;

}  // namespace

std::string takeOutputFileName(int& fileCounter, const char* extension)
{
    const int number = fileCounter;
    ++fileCounter;
    char digits[FileNumberDigits];
    std::snprintf(digits, sizeof digits, "%4.4X", static_cast<unsigned>(number));
    return std::string(digits) + extension;
}

bool writeNewFile(std::span<const std::uint8_t> bytes, const std::function<std::string()>& nextName,
                  std::string& name, std::string& reason)
{
    // Names in use are passed over at once, so that a save that fails names the number it
    // would have had; only giveName takes a name.
    name = nextName();
    for (int tries = 1; tries < MaximumNameTries && nameInUse(name); ++tries) {
        name = nextName();
    }
    const std::unique_ptr<UnnamedFile> file = prepareUnnamedFile(bytes, reason);
    if (!file) {
        return false;
    }
    for (int tries = 0; tries < MaximumNameTries; ++tries) {
        if (tries > 0) {
            name = nextName();
        }
        switch (file->giveName(name, reason)) {
        case Naming::Named: return true;
        case Naming::Failed: return false;
        case Naming::Taken: break;
        }
    }
    return false;
}

SaveResult saveNumberedFile(int& fileCounter, const char* extension,
                            std::span<const std::uint8_t> bytes)
{
    SaveResult result;
    result.written = writeNewFile(
        bytes, [&fileCounter, extension] { return takeOutputFileName(fileCounter, extension); },
        result.fileName, result.reason);
    return result;
}

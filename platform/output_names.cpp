// The numbered names of saved files, shared by every files implementation.
#include "platform/files.h"

#include <cstdio>

int fileCounter = 1;

namespace {

constexpr std::size_t FileNumberDigits = 16;

}  // namespace

std::string takeOutputFileName(const char* extension)
{
    const int number = fileCounter;
    ++fileCounter;
    char digits[FileNumberDigits];
    std::snprintf(digits, sizeof digits, "%4.4X", static_cast<unsigned>(number));
    return std::string(digits) + extension;
}

SaveResult saveNumberedFile(const char* extension, std::span<const std::uint8_t> bytes)
{
    SaveResult result;
    result.fileName = takeOutputFileName(extension);
    result.written = writeOutputFile(result.fileName, bytes, result.reason);
    return result;
}

// Loading and saving .scr screen files, and the numbering of output files.
#include "model/screen_file.h"

#include "model/output_file.h"
#include "model/screen_image.h"

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <sys/stat.h>

int fileCounter = 1;

namespace {

constexpr std::uint8_t MissingByte = 0xFF;
constexpr int ByteColumnMask = BitmapRowBytes - 1;
constexpr std::size_t FileNumberDigits = 16;

using ScreenFileBytesArray = std::array<std::uint8_t, ScreenFileBytes>;

// The bitmap index that file offset `offset` (0..6143) belongs at; the mapping is its
// own inverse, so it serves saving as well.
constexpr int bitmapIndexOfFileOffset(int offset)
{
    return interleavedRow(offset / BitmapRowBytes) * BitmapRowBytes + (offset & ByteColumnMask);
}

// Pipes count so that a screen can come from a process substitution. Otherwise errno
// says why the file is refused, for the caller's message.
bool isReadableKind(std::FILE* stream)
{
    struct stat status { };
    if (fstat(fileno(stream), &status) != 0)
        return false;
    if (S_ISREG(status.st_mode) || S_ISFIFO(status.st_mode))
        return true;
    errno = S_ISDIR(status.st_mode) ? EISDIR : ENODEV;
    return false;
}

}  // namespace

std::string takeOutputFileName(const char* extension)
{
    const int number = fileCounter;
    ++fileCounter;
    char digits[FileNumberDigits];
    std::snprintf(digits, sizeof digits, "%4.4X", static_cast<unsigned>(number));
    return std::string(digits) + extension;
}

bool loadScreenFile(const char* fileName)
{
    std::FILE* stream = std::fopen(fileName, "rb");
    if (!stream)
        return false;
    if (!isReadableKind(stream)) {
        const int refused = errno;
        std::fclose(stream);
        errno = refused;
        return false;
    }
    ScreenFileBytesArray contents;
    for (std::uint8_t& byte : contents) {
        const int read = std::fgetc(stream);
        byte = read == EOF ? MissingByte : static_cast<std::uint8_t>(read);
    }
    std::fclose(stream);

    for (int offset = 0; offset < BitmapBytes; ++offset)
        screenImage.bitmap[bitmapIndexOfFileOffset(offset)] = contents[offset];
    for (int index = 0; index < AttributeBytes; ++index)
        screenImage.attributes[index] = contents[BitmapBytes + index];
    return true;
}

SaveResult saveScreenFile()
{
    SaveResult result;
    result.fileName = takeOutputFileName(".scr");
    OutputFile file(result.fileName);
    if (!file.opened())
        return result;
    ScreenFileBytesArray contents;
    for (int offset = 0; offset < BitmapBytes; ++offset)
        contents[offset] = screenImage.bitmap[bitmapIndexOfFileOffset(offset)];
    for (int index = 0; index < AttributeBytes; ++index)
        contents[BitmapBytes + index] = screenImage.attributes[index];
    file.write(contents.data(), contents.size());
    result.written = file.commit();
    return result;
}

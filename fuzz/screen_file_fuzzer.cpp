// SPDX-License-Identifier: GPL-2.0-or-later
// Fuzzes loading a .scr file of any length and content, and saving the image straight back.
#include "fuzz_support.h"

#include "model/screen_file.h"
#include "model/screen_image.h"
#include "support/temporary_directory.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr std::uint8_t MissingByte = 0xFF;
constexpr int RowsPerThird = 64;
constexpr int RowsPerCharacter = 8;

// The byte a file offset must yield: bytes past the end of the file read as 0xFF.
std::uint8_t fileByte(const std::uint8_t* data, std::size_t size, int offset)
{
    return static_cast<std::size_t>(offset) < size ? data[offset] : MissingByte;
}

// The screen row of file row r, from its three fields: third, pixel line, character row.
int screenRowOfFileRow(int fileRow)
{
    const int third = fileRow / RowsPerThird;
    const int pixelLine = (fileRow / RowsPerCharacter) % RowsPerCharacter;
    const int characterRow = fileRow % RowsPerCharacter;
    return third * RowsPerThird + characterRow * RowsPerCharacter + pixelLine;
}

struct Fixture {
    ScreenImage screenImage;
    std::string reason;
    fuzz::MemoryFile input{"screen.scr"};
    TemporaryDirectory saves;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Fixture fixture;

    fixture.input.replaceContents(data, size);
    fuzz::require(loadScreenFile(fixture.input.path(), fixture.screenImage, fixture.reason),
                  "a regular file was refused");

    for (int offset = 0; offset < BitmapBytes; ++offset) {
        const int index =
            screenRowOfFileRow(offset / BitmapRowBytes) * BitmapRowBytes + offset % BitmapRowBytes;
        fuzz::require(fixture.screenImage.bitmap[index] == fileByte(data, size, offset),
                      "a bitmap byte landed in the wrong place");
    }
    for (int index = 0; index < AttributeBytes; ++index) {
        fuzz::require(fixture.screenImage.attributes[index] ==
                          fileByte(data, size, BitmapBytes + index),
                      "an attribute byte differs from the file");
    }

    // Saving at once gives back the first 6912 bytes, missing ones as 0xFF.
    std::string expected(ScreenFileBytes, static_cast<char>(MissingByte));
    std::memcpy(expected.data(), data, std::min<std::size_t>(size, ScreenFileBytes));
    int fileCounter = 1;
    SaveResult saved;
    {
        CurrentDirectory inSaves(fixture.saves.path());
        saved = saveScreenFile(fixture.screenImage, fileCounter);
    }
    fuzz::require(saved.written && saved.fileName == "0001.scr", "the save was not written");
    fuzz::require(readWholeFile(fixture.saves.file(saved.fileName)) == expected,
                  "the saved file differs from the loaded one");
    // Saves never replace a file: the next input's save must find 0001.scr free again.
    std::remove(fixture.saves.file(saved.fileName).c_str());
    return 0;
}

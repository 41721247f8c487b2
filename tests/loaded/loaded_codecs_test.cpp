// SPDX-License-Identifier: GPL-2.0-or-later
// The codecs as the editor has them: libspectrum and SDL2_image loaded on first use.
#include "codecs/image_file.h"
#include "codecs/image_library.h"
#include "codecs/snapshot.h"
#include "codecs/spectrum_library.h"
#include "codecs/tape.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Checks the codecs with libspectrum and SDL2_image opened at run time: first that each library
// enters the process only when its prepare function is called, then that tape, snapshot and PNG
// work gives the right results through them. This helper asks the dynamic loader with RTLD_NOLOAD,
// which yields a handle only for a library already in the process, so asking does not load it.
// Such a handle adds a reference, which is given back at once. Loaded libraries are state shared
// by the whole process, so the loading test has to run before the others.
bool isLoaded(const char* soname)
{
    void* handle = dlopen(soname, RTLD_NOW | RTLD_NOLOAD);
    if (handle != nullptr)
        dlclose(handle);
    return handle != nullptr;
}

std::vector<std::uint8_t> dataFile(const std::string& name)
{
    // A file that cannot be opened gives an empty vector and no error, so a caller has to check
    // the size itself.
    std::ifstream file(std::string(TAPIX_SOURCE_DIR) + "/tests/data/convert/" + name + ".golden",
                       std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// First in the program: nothing before it has needed either library.
TEST(LoadedCodecs, EachLibraryIsLoadedWhenFirstNeededAndItsFunctionsAnswer)
{
    ASSERT_FALSE(isLoaded("libspectrum.so.8"));
    ASSERT_FALSE(isLoaded("libSDL2_image-2.0.so.0"));

    std::string reason;
    const SpectrumFunctions* spectrum = prepareSpectrumLibrary(reason);
    ASSERT_NE(spectrum, nullptr) << reason;
    EXPECT_TRUE(isLoaded("libspectrum.so.8"));
    // Preparing one library must not bring in the other.
    EXPECT_FALSE(isLoaded("libSDL2_image-2.0.so.0"));
    // Allocating and freeing a tape shows that the table's entries can really be called, not just
    // that the library was opened.
    libspectrum_tape* tape = spectrum->tapeAlloc();
    ASSERT_NE(tape, nullptr);
    EXPECT_EQ(spectrum->tapeFree(tape), LIBSPECTRUM_ERROR_NONE);

    const ImageFunctions* image = prepareImageLibrary(reason);
    ASSERT_NE(image, nullptr) << reason;
    EXPECT_TRUE(isLoaded("libSDL2_image-2.0.so.0"));
    // The answer is a set of format bits, so the mask picks out PNG whatever other bits are set.
    EXPECT_EQ(image->init(IMG_INIT_PNG) & IMG_INIT_PNG, IMG_INIT_PNG);
}

TEST(LoadedCodecs, ATapesScreenIsReadThroughTheLoadedLibrary)
{
    const std::vector<std::uint8_t> tape = dataFile("sample.tap");
    const std::vector<std::uint8_t> expected = dataFile("copy.scr");
    // 6144 bitmap bytes and 768 attributes; checked first, so that a missing file is not taken for
    // an expected empty screen.
    ASSERT_EQ(expected.size(), 6912u);

    std::vector<std::uint8_t> screen;
    std::string reason;
    ASSERT_TRUE(tapeScreenBytes(tape, InputKind::Tap, screen, reason)) << reason;
    EXPECT_EQ(screen, expected);
}

// The message comes through the error hook set in the loaded library's own variable.
TEST(LoadedCodecs, ADamagedSnapshotGivesTheLibrarysMessage)
{
    // Twenty bytes is no length that the library knows for this format, so identification fails
    // before the contents matter.
    const std::vector<std::uint8_t> cut(20, 0);
    std::vector<std::uint8_t> screen;
    std::string reason;
    EXPECT_FALSE(snapshotScreenBytes(cut, InputKind::Sna, screen, reason));
    EXPECT_EQ(reason, "not a readable snapshot: libspectrum_sna_identify: unknown length");
}

TEST(LoadedCodecs, APngMadeAndReadBackKeepsItsPixels)
{
    // The three bytes of the second pixel all differ, so swapped channels would show in the
    // comparison.
    const RgbImage picture{2, 1, {0xFF, 0x00, 0x00, 0x12, 0x34, 0x56}};
    std::vector<std::uint8_t> png;
    std::string reason;
    ASSERT_TRUE(encodePng(picture, png, reason)) << reason;
    // Guards the begin() + 8 below, which would run past the end of a shorter vector.
    ASSERT_GE(png.size(), 8u);
    EXPECT_EQ(std::vector<std::uint8_t>(png.begin(), png.begin() + 8),
              (std::vector<std::uint8_t>{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}));

    RgbImage read;
    ASSERT_TRUE(decodeImageFile(png, InputKind::Png, read, reason)) << reason;
    EXPECT_EQ(read.width, 2);
    EXPECT_EQ(read.height, 1);
    EXPECT_EQ(read.pixels, (std::vector<std::uint8_t>{0xFF, 0x00, 0x00, 0x12, 0x34, 0x56}));
}

}  // namespace

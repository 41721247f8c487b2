// SPDX-License-Identifier: GPL-2.0-or-later
// The codecs as the editor has them: libspectrum and SDL2_image loaded on first use, and
// the editor's files decoded in a process of their own.
#include "codecs/image_file.h"
#include "codecs/image_library.h"
#include "codecs/input_decoding.h"
#include "codecs/snapshot.h"
#include "codecs/spectrum_library.h"
#include "codecs/tape.h"
#include "support/temporary_directory.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Exercises the codecs when libspectrum and SDL2_image are brought in at run time, and checks when
// each library is present in the process. Tape, snapshot and PNG data are decoded directly first;
// the last test then writes files to disk and compares loadInputFile, which decodes apart, with
// loadInputFileHere. Loaded libraries are state of the whole process, so the checks that one is
// absent hold only while nothing else there has brought it in.
bool isLoaded(const char* soname)
{
    // RTLD_NOLOAD yields a handle only if the library is already present, so asking does not load
    // it. A handle obtained this way still adds a reference, which the dlclose gives back;
    // otherwise the question itself would keep the library in.
    void* handle = dlopen(soname, RTLD_NOW | RTLD_NOLOAD);
    if (handle != nullptr)
        dlclose(handle);
    return handle != nullptr;
}

std::vector<std::uint8_t> dataFile(const std::string& name)
{
    // The name "sample.tap" opens sample.tap.golden. A file that cannot be opened gives an empty
    // vector and no error.
    std::ifstream file(std::string(TAPIX_SOURCE_DIR) + "/tests/data/convert/" + name + ".golden",
                       std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// First in the program: nothing before it has needed either library.
TEST(LoadedCodecs, EachLibraryIsLoadedWhenFirstNeededAndItsFunctionsAnswer)
{
    // These stop the test on failure, because the later checks show nothing if a library was there
    // from the start.
    ASSERT_FALSE(isLoaded("libspectrum.so.8"));
    ASSERT_FALSE(isLoaded("libSDL2_image-2.0.so.0"));

    std::string reason;
    const SpectrumFunctions* spectrum = prepareSpectrumLibrary(reason);
    ASSERT_NE(spectrum, nullptr) << reason;
    EXPECT_TRUE(isLoaded("libspectrum.so.8"));
    EXPECT_FALSE(isLoaded("libSDL2_image-2.0.so.0"));
    // Allocating and freeing a tape shows that the function pointers lead to working code.
    libspectrum_tape* tape = spectrum->tapeAlloc();
    ASSERT_NE(tape, nullptr);
    EXPECT_EQ(spectrum->tapeFree(tape), LIBSPECTRUM_ERROR_NONE);

    const ImageFunctions* image = prepareImageLibrary(reason);
    ASSERT_NE(image, nullptr) << reason;
    EXPECT_TRUE(isLoaded("libSDL2_image-2.0.so.0"));
    // The call returns a mask of the formats that are ready, so only the PNG bit is compared.
    EXPECT_EQ(image->init(IMG_INIT_PNG) & IMG_INIT_PNG, IMG_INIT_PNG);
}

TEST(LoadedCodecs, ATapesScreenIsReadThroughTheLoadedLibrary)
{
    const std::vector<std::uint8_t> tape = dataFile("sample.tap");
    const std::vector<std::uint8_t> expected = dataFile("copy.scr");
    // A screen is 6144 bytes of bitmap and 768 of attributes; this also catches a data file that
    // could not be read.
    ASSERT_EQ(expected.size(), 6912u);

    std::vector<std::uint8_t> screen;
    std::string reason;
    ASSERT_TRUE(tapeScreenBytes(tape, InputKind::Tap, screen, reason)) << reason;
    EXPECT_EQ(screen, expected);
}

// The message comes through the error hook set in the loaded library's own variable.
TEST(LoadedCodecs, ADamagedSnapshotGivesTheLibrarysMessage)
{
    // Twenty bytes do not even fill the 27-byte header of a .sna.
    const std::vector<std::uint8_t> cut(20, 0);
    std::vector<std::uint8_t> screen;
    std::string reason;
    EXPECT_FALSE(snapshotScreenBytes(cut, InputKind::Sna, screen, reason));
    EXPECT_EQ(reason, "not a readable snapshot: libspectrum_sna_identify: unknown length");
}

TEST(LoadedCodecs, APngMadeAndReadBackKeepsItsPixels)
{
    // The two pixels have unequal channels, so swapped red and blue or swapped pixels would show.
    const RgbImage picture{2, 1, {0xFF, 0x00, 0x00, 0x12, 0x34, 0x56}};
    std::vector<std::uint8_t> png;
    std::string reason;
    ASSERT_TRUE(encodePng(picture, png, reason)) << reason;
    // The next check takes the first eight bytes, which must exist.
    ASSERT_GE(png.size(), 8u);
    EXPECT_EQ(std::vector<std::uint8_t>(png.begin(), png.begin() + 8),
              (std::vector<std::uint8_t>{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}));

    RgbImage read;
    ASSERT_TRUE(decodeImageFile(png, InputKind::Png, read, reason)) << reason;
    EXPECT_EQ(read.width, 2);
    EXPECT_EQ(read.height, 1);
    EXPECT_EQ(read.pixels, (std::vector<std::uint8_t>{0xFF, 0x00, 0x00, 0x12, 0x34, 0x56}));
}

// A 48K .sna: the 27-byte register header, then the RAM from 16384, the screen first.
std::vector<std::uint8_t> snapshotOf(const std::vector<std::uint8_t>& screen)
{
    std::vector<std::uint8_t> snapshot(27 + 49152, 0);
    snapshot[23] = 0x00;  // SP 0xFF00, where the return address is
    snapshot[24] = 0xFF;
    snapshot[25] = 1;  // interrupt mode
    std::copy(screen.begin(), screen.end(), snapshot.begin() + 27);
    // A 48K .sna keeps the program counter on the stack. This is index 48924, the high byte of the
    // word at 0xFF00; the low byte stays zero, giving the address 0x8000.
    snapshot[27 + 0xFF00 - 16384 + 1] = 0x80;
    return snapshot;
}

// A 4x2 picture, blue with one red pixel, as ImageMagick writes it.
const std::vector<std::uint8_t> SmallPng = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44,
    0x52, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x02, 0x02, 0x03, 0x00, 0x00, 0x00, 0x02,
    0xc6, 0x95, 0xf0, 0x00, 0x00, 0x00, 0x09, 0x50, 0x4c, 0x54, 0x45, 0x00, 0x00, 0xc0, 0xff,
    0x00, 0x00, 0xff, 0xff, 0xff, 0xab, 0x04, 0xfb, 0x95, 0x00, 0x00, 0x00, 0x0c, 0x49, 0x44,
    0x41, 0x54, 0x08, 0xd7, 0x63, 0x60, 0x60, 0x10, 0x00, 0x00, 0x00, 0x14, 0x00, 0x11, 0xca,
    0xcd, 0x44, 0x35, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

struct Loaded {
    bool read = false;
    std::string reason;
    ScreenImage image;
};

// The editor's files are decoded in a child: what it answers is what decoding them here
// gives, and the libraries they needed are not left in the editor.
TEST(LoadedCodecs, TheEditorsFilesAreDecodedApartAsTheyAreHereAndLeaveNoLibraryBehind)
{
    const TemporaryDirectory folder;
    const std::vector<std::uint8_t> screen = dataFile("copy.scr");
    // The order matters: the results are later picked out by index, 1 for the snapshot and 5 for
    // the plain screen.
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
        bool read;
    } cases[] = {
        {"sample.tap", dataFile("sample.tap"), true},
        {"sample.sna", snapshotOf(screen), true},
        {"small.png", SmallPng, true},
        {"cut.png", std::vector<std::uint8_t>(SmallPng.begin(), SmallPng.begin() + 40), false},
        {"cut.z80", std::vector<std::uint8_t>(20, 0), false},
        {"copy.scr", screen, true},
    };
    // Each stream is a temporary that closes at the end of its statement, so the file is complete
    // before it is loaded.
    for (const auto& c : cases)
        std::ofstream(folder.file(c.name), std::ios::binary)
            .write(reinterpret_cast<const char*>(c.bytes.data()),
                   static_cast<std::streamsize>(c.bytes.size()));

    std::vector<Loaded> apart;
    for (const auto& c : cases) {
        Loaded& loaded = apart.emplace_back();
        loaded.read = loadInputFile(folder.file(c.name), loaded.image, loaded.reason);
        EXPECT_EQ(loaded.read, c.read) << c.name << ": " << loaded.reason;
    }
    Loaded missing;
    EXPECT_FALSE(loadInputFile(folder.file("missing.sna"), missing.image, missing.reason));
    EXPECT_EQ(missing.reason, "No such file or directory");
    // These checks must stay ahead of the loop below, which decodes in this process and so may
    // load the libraries. GLib is included because libspectrum can bring it along.
    EXPECT_FALSE(isLoaded("libspectrum.so.8"));
    EXPECT_FALSE(isLoaded("libSDL2_image-2.0.so.0"));
    EXPECT_FALSE(isLoaded("libglib-2.0.so.0"));
    // The snapshot was built around the same copy.scr, so both must give the same bitmap.
    EXPECT_EQ(
        std::vector<std::uint8_t>(apart[1].image.bitmap.begin(), apart[1].image.bitmap.end()),
        std::vector<std::uint8_t>(apart[5].image.bitmap.begin(), apart[5].image.bitmap.end()));

    // Failures must agree in their reason as well; images are compared only where decoding
    // succeeded.
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        Loaded here;
        here.read = loadInputFileHere(folder.file(cases[i].name), here.image, here.reason);
        EXPECT_EQ(apart[i].read, here.read) << cases[i].name;
        EXPECT_EQ(apart[i].reason, here.reason) << cases[i].name;
        if (here.read) {
            EXPECT_EQ(apart[i].image, here.image) << cases[i].name;
        }
    }
}

}  // namespace

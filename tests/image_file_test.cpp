// SPDX-License-Identifier: GPL-2.0-or-later
// Picture files read into pixels, compared with ImageMagick's own reading of the same
// files, and damaged GIFs that once made a decoder run wild.
#include "support/byte_difference.h"
#include "support/command_run.h"
#include "support/temporary_directory.h"

#include "codecs/image_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Each test decodes a picture with decodeImageFile and holds the result against what ImageMagick's
// convert makes of the same file. The parameterised cases have convert write a GIF, PNG or BMP
// into a temporary directory and demand the same bytes; the JPEG tests go through
// expectNearlyImageMagicks, which allows each channel a small difference. Damaged GIFs are built
// in memory and must be refused with a fixed message. A convert run that fails to make a picture
// stops its test at once, since there would be nothing to compare.
struct PictureCase {
    const char* name;
    const char* file;
    std::vector<std::string> make;  // ImageMagick's arguments before the file name
    const char* reading;            // how ImageMagick is to read it back
};

class PictureFiles : public ::testing::TestWithParam<PictureCase> { };

TEST_P(PictureFiles, ReadAsImageMagickReadsThem)
{
    TemporaryDirectory directory;
    const std::string path = directory.file(GetParam().file);
    // The output path goes last, where convert expects it, and its extension picks the format
    // written.
    std::vector<std::string> make = {"convert"};
    make.insert(make.end(), GetParam().make.begin(), GetParam().make.end());
    make.push_back(path);
    ASSERT_EQ(runCommand(make).status, 0);
    // The case's reading suffix stands inside the quotes with the path, so "[0]" reaches convert
    // as its frame selector and not the shell as a pattern. Flattening on black fixes what
    // transparent pixels must decode to, and rgb:- gives bare red, green and blue bytes with no
    // header.
    const CommandResult theirs = runCommand({"sh", "-c",
                                             std::string("convert '") + path + GetParam().reading +
                                                 "' -background black -flatten -depth 8 rgb:-"});
    ASSERT_EQ(theirs.status, 0) << theirs.errors;

    const std::string file = readWholeFile(path);
    const std::vector<std::uint8_t> bytes(file.begin(), file.end());
    RgbImage picture;
    std::string reason;
    // The kind is worked out from the bytes and path, so a wrong detection fails here too.
    ASSERT_TRUE(decodeImageFile(bytes, detectInputKind(bytes, path), picture, reason)) << reason;

    EXPECT_EQ(picture.pixels.size(), theirs.output.size());
    EXPECT_EQ(byteDifference(picture.pixels, theirs.output), "");
}

// The 37x29 interlaced GIF has a height that is no multiple of 8, so its four passes carry 4, 4, 7
// and 14 rows. The name of each case becomes part of the test's name and must be unique, with
// letters and digits only.
INSTANTIATE_TEST_SUITE_P(
    Files, PictureFiles,
    ::testing::Values(
        PictureCase{"GifGradient", "g.gif", {"-size", "40x30", "gradient:red-blue"}, ""},
        PictureCase{"GifInterlaced",
                    "i.gif",
                    {"-size", "37x29", "gradient:yellow-blue", "-interlace", "GIF"},
                    ""},
        PictureCase{"GifManyColours", "m.gif", {"logo:", "-resize", "30%"}, ""},
        PictureCase{"GifTransparent",
                    "t.gif",
                    {"-size", "20x20", "xc:none", "-fill", "red", "-draw", "circle 10,10 10,4"},
                    ""},
        PictureCase{"GifFirstFrame", "a.gif", {"-size", "10x10", "xc:red", "xc:blue"}, "[0]"},
        PictureCase{"Png", "p.png", {"logo:", "-resize", "20%"}, ""},
        PictureCase{"PngPalette", "q.png", {"logo:", "-resize", "10%", "-type", "Palette"}, ""},
        PictureCase{"Bmp", "b.bmp", {"logo:", "-resize", "15%"}, ""}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST(PictureFilesDamaged, GifsWithAnImpossibleCodeSizeOrNoFrameAreRefused)
{
    // Found by fuzzing: frames placed far off a 16x12 screen, which made SDL_image's reader
    // allocate gigabytes; the first frame's code size is impossible.
    const std::string farOut = std::string(
        "\x47\x49\x46\x38\x39\x61\x10\x00\x0C\x00\xF3\x00\x00\xFF\x00\x00\xE8\x00\x17\xD1\x01\x00"
        "\xB9\x00\x46\xA2\x00\x5D\x8B\x00\x74\x00\x8B\x5D\x00\xA2\x46\x00\x22\x00\x00\x00\x17\x00"
        "\xE8\x00\x00\xFF\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x34\x00\x21\xF9\x04\x00\x00"
        "\x00\x00\x00\x2C\x00\xFF\x00\x00\x29\x21\xF9\x04\x00\xA2\x00\x5D\x8B\x00\x74\x00\x8B\x5D"
        "\x00\xA2\x46\x00\xB9\x2E\x80\x00\x00\x00\x2C\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00"
        "\x00\x00\x00\x00\x00\x70\x00\x2C\x22\x12\xC8\xA4\x72\x99\x50\x50\x4B\x03\x04\x62\xC7\xAD"
        "\x5A\xAF\x8B\x08\x00\x3B",
        138);
    // 2x1, no colour table, LZW code size 12 (at most 8 is allowed).
    const std::string badCodeSize("GIF89a\x02\0\x01\0\0\0\0,\0\0\0\0\x02\0\x01\0\0\x0C\x01\0\0;",
                                  28);
    // Six bytes of signature, seven of screen descriptor and the closing semicolon make 14. The
    // length is given because the zero bytes would otherwise end the string early.
    const std::string noFrame("GIF89a\x02\0\x01\0\0\0\0;", 14);
    // The kind is passed outright, so the refusal has to come from the GIF decoding and not from
    // detection.
    for (const std::string& file : {farOut, badCodeSize, noFrame}) {
        const std::vector<std::uint8_t> bytes(file.begin(), file.end());
        RgbImage picture;
        std::string reason;
        EXPECT_FALSE(decodeImageFile(bytes, InputKind::Gif, picture, reason));
        EXPECT_EQ(reason, "not a readable GIF (damaged or cut short)");
    }
}

// JPEG is lossy and two decoders may round differently: the same size, and every channel
// within a few levels.
void expectNearlyImageMagicks(const std::string& path, const std::string& reading,
                              const std::string& what)
{
    // Here the reading is a set of options placed after the quoted path. An ASSERT that fails
    // leaves only this function, so a caller's loop goes on to its next picture.
    const CommandResult theirs =
        runCommand({"sh", "-c", "convert '" + path + "' " + reading + " -depth 8 rgb:-"});
    ASSERT_EQ(theirs.status, 0) << theirs.errors;
    // The size is asked for separately because the byte count cannot tell a picture from its
    // turned self: 24x16 and 16x24 both take 1152 bytes.
    const CommandResult size =
        runCommand({"sh", "-c", "convert '" + path + "' " + reading + " -format '%w %h' info:"});
    const std::string file = readWholeFile(path);
    const std::vector<std::uint8_t> bytes(file.begin(), file.end());
    RgbImage picture;
    std::string reason;
    ASSERT_TRUE(decodeImageFile(bytes, InputKind::Jpeg, picture, reason)) << what << reason;
    EXPECT_EQ(std::to_string(picture.width) + " " + std::to_string(picture.height), size.output)
        << what;
    // The loop below indexes both buffers with one counter, so unequal lengths must stop here.
    ASSERT_EQ(picture.pixels.size(), theirs.output.size()) << what;
    int worst = 0;
    // The command's output is held as char, which may be signed: without the cast a level of 200
    // could count as -56 and look 256 levels away.
    for (std::size_t i = 0; i < picture.pixels.size(); ++i)
        worst = std::max(worst,
                         std::abs(picture.pixels[i] - static_cast<std::uint8_t>(theirs.output[i])));
    EXPECT_LE(worst, 6) << what;
}

TEST(PictureFilesJpeg, CmykIsReadInTheColoursImageMagickShows)
{
    TemporaryDirectory directory;
    const std::string path = directory.file("cmyk.jpg");
    // Adobe's inverted CMYK, as ImageMagick writes it: red, yellow, green and white.
    ASSERT_EQ(runCommand({"convert",     "-size",   "16x16",    "xc:#C00000",
                          "-fill",       "#FFFF00", "-draw",    "rectangle 8,0 15,7",
                          "-fill",       "#00C000", "-draw",    "rectangle 0,8 7,15",
                          "-fill",       "white",   "-draw",    "rectangle 8,8 15,15",
                          "-colorspace", "CMYK",    "-quality", "100",
                          path})
                  .status,
              0);
    expectNearlyImageMagicks(path, "-colorspace sRGB", "CMYK");
}

TEST(PictureFilesJpeg, YcckIsReadInTheColoursImageMagickShows)
{
    // This picture comes from the source tree; convert is used only to read it.
    expectNearlyImageMagicks(std::string(TAPIX_SOURCE_DIR) + "/tests/data/photos/ycck.jpg",
                             "-colorspace sRGB", "YCCK");
}

// An APP1 segment holding only the orientation tag, put after the start-of-image marker,
// its words high byte first ("MM") or low byte first ("II").
std::string withOrientation(const std::string& jpeg, int orientation, bool lowByteFirst)
{
    // Orientations run from 1 to 8, so one byte holds the value and the other byte of its word
    // stays zero.
    const char value = static_cast<char>(orientation);
    // Both forms are 26 bytes long. The value is a 16-bit word at the front of a four-byte field,
    // so the high-byte-first form has a zero before it and the other has the zero after it. The
    // explicit lengths keep the zero bytes in the literals.
    const std::string tiff = lowByteFirst
        ? std::string("II\x2A\0\x08\0\0\0\x01\0\x12\x01\x03\0\x01\0\0\0", 18) + value +
            std::string("\0\0\0\0\0\0\0", 7)
        : std::string("MM\0\x2A\0\0\0\x08\0\x01\x01\x12\0\x03\0\0\0\x01\0", 19) + value +
            std::string("\0\0\0\0\0\0", 6);
    const std::string body = std::string("Exif\0\0", 6) + tiff;
    // The segment length counts its own two bytes: 6 for the Exif mark, 26 for the TIFF block and
    // 2 make 34. It is written high byte first whichever order the TIFF block uses.
    const std::size_t length = body.size() + 2;
    return jpeg.substr(0, 2) + "\xFF\xE1" + static_cast<char>(length >> 8) +
        static_cast<char>(length & 0xFF) + body + jpeg.substr(2);
}

TEST(PictureFilesJpeg, ExifOrientationTurnsThePictureUprightAsImageMagickDoes)
{
    TemporaryDirectory directory;
    const std::string plain = directory.file("plain.jpg");
    // Four quadrants of different colours, wider than high, so that every turn and
    // mirror shows.
    ASSERT_EQ(
        runCommand({"convert", "-size", "24x16", "xc:#C00000", "-fill", "#0000C0", "-draw",
                    "rectangle 12,0 23,7", "-fill", "#00C000", "-draw", "rectangle 0,8 11,15",
                    "-fill", "white", "-draw", "rectangle 16,12 23,15", "-quality", "100", plain})
            .status,
        0);
    // One encoded picture serves all sixteen files, so they differ in nothing but the inserted
    // segment.
    const std::string jpeg = readWholeFile(plain);
    for (const bool lowByteFirst : {false, true}) {
        // Orientations 5 to 8 swap the sides, so the 24x16 picture must come out as 16x24.
        for (int orientation = 1; orientation <= 8; ++orientation) {
            const std::string name = std::string(lowByteFirst ? "II" : "MM") + " orientation " +
                std::to_string(orientation);
            const std::string path = directory.file(std::string(lowByteFirst ? "ii" : "mm") +
                                                    std::to_string(orientation) + ".jpg");
            writeWholeFile(path, withOrientation(jpeg, orientation, lowByteFirst));
            expectNearlyImageMagicks(path, "-auto-orient", name);
        }
    }
}

}  // namespace

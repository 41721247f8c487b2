// SPDX-License-Identifier: GPL-2.0-or-later
// Picture files read into pixels, compared with ImageMagick's own reading of the same
// files, and damaged GIFs that once made a decoder run wild.
#include "support/byte_difference.h"
#include "support/command_run.h"
#include "support/temporary_directory.h"

#include "codecs/image_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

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
    std::vector<std::string> make = {"convert"};
    make.insert(make.end(), GetParam().make.begin(), GetParam().make.end());
    make.push_back(path);
    ASSERT_EQ(runCommand(make).status, 0);
    const CommandResult theirs = runCommand({"sh", "-c",
                                             std::string("convert '") + path + GetParam().reading +
                                                 "' -background black -flatten -depth 8 rgb:-"});
    ASSERT_EQ(theirs.status, 0) << theirs.errors;

    const std::string file = readWholeFile(path);
    const std::vector<std::uint8_t> bytes(file.begin(), file.end());
    RgbImage picture;
    std::string reason;
    ASSERT_TRUE(decodeImageFile(bytes, detectInputKind(bytes, path), picture, reason)) << reason;

    EXPECT_EQ(picture.pixels.size(), theirs.output.size());
    EXPECT_EQ(byteDifference(picture.pixels, theirs.output), "");
}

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
    const std::string noFrame("GIF89a\x02\0\x01\0\0\0\0;", 14);
    for (const std::string& file : {farOut, badCodeSize, noFrame}) {
        const std::vector<std::uint8_t> bytes(file.begin(), file.end());
        RgbImage picture;
        std::string reason;
        EXPECT_FALSE(decodeImageFile(bytes, InputKind::Gif, picture, reason));
        EXPECT_EQ(reason, "not a readable GIF (damaged or cut short)");
    }
}

}  // namespace

// SPDX-License-Identifier: GPL-2.0-or-later
// tapix-convert as a whole: every output kind against committed files and outside
// programs (ImageMagick, pasmo, the C compiler, Fuse's tzxlist, zmakebas), round trips,
// and the status, line and absence of output of every failure.
#include "support/byte_difference.h"
#include "support/command_run.h"
#include "support/posix_only.h"
#include "support/sample_screen.h"
#include "support/temporary_directory.h"

#include "codecs/input_kind.h"
#include "codecs/screen_order.h"
#include "codecs/zx0_format.h"
#include "model/sprite_listing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>
#if TAPIX_POSIX_MACHINERY
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

// The build has to define TAPIX_CONVERT, the path of the program under test, and TAPIX_SOURCE_DIR,
// the root beneath which the committed test data lies.
const std::string Convert = TAPIX_CONVERT;
const std::string GoldenDirectory = std::string(TAPIX_SOURCE_DIR) + "/tests/data/convert/";
// What an output of that name must hold, byte for byte: named apart from the sources, since
// sample.h and separate.c are the converter's output, not the project's code.
std::string goldenFile(const std::string& output)
{
    return GoldenDirectory + output + ".golden";
}

// Pixels of a picture as ImageMagick reads them: 8-bit RGB, row by row.
std::string imageMagickPixels(const std::string& file)
{
    // The rgb: output is bare samples with no header, so pixel (x, y) of a picture w wide starts
    // at byte (y * w + x) * 3. An EXPECT is used because a function that returns a value cannot
    // hold an ASSERT; after a failed read the caller still gets whatever output there was.
    const CommandResult read = runCommand({"convert", file, "-depth", "8", "rgb:-"});
    EXPECT_EQ(read.status, 0) << read.errors;
    return read.output;
}

std::vector<std::string> filesIn(const std::string& directory)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory))
        names.push_back(entry.path().filename().string());
    // A directory iterator gives its entries in no particular order, so the names are sorted
    // before a test compares them with a fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

// Ground shared by the tests here. GoogleTest builds a new fixture object for each test, so each
// one gets its own temporary directory with a fresh sample.scr in it, and no output can leak into
// another test. The parameterised fixtures below derive from this class and add only the type of
// their case.
class ConvertProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so a program that was not
        // built shows up as its missing path and not as a row of unrelated failures.
        ASSERT_TRUE(std::filesystem::exists(Convert)) << Convert;
        writeWholeFile(file("sample.scr"), screenFileOf(sampleScreen()));
    }

    std::string file(const std::string& name) const { return directory.file(name); }

    CommandResult convert(std::vector<std::string> arguments, const std::string& input = {})
    {
        // runCommand takes the program as the first element of its list. The vector is passed by
        // value, so this insertion leaves the caller's list as it was.
        arguments.insert(arguments.begin(), Convert);
        return runCommand(arguments, input);
    }

    // Converts and expects success with nothing on standard error.
    void convertOk(std::vector<std::string> arguments)
    {
        const CommandResult result = convert(std::move(arguments));
        // A failed ASSERT returns from this helper alone. The calling test is marked as failed but
        // runs on, so its later steps may meet an output that was never written.
        ASSERT_EQ(result.status, 0) << result.errors;
        EXPECT_EQ(result.errors, "");
    }

    TemporaryDirectory directory;
};

// --- Every output kind, byte for byte ---

struct GoldenCase {
    // Becomes the last part of the test's name, so it has to be unique in its table and made of
    // letters, digits and underscores.
    const char* name;
    std::vector<std::string> options;
    // Serves twice: as the name of the file to write, whose extension tells the converter the
    // output kind, and as the name of the committed file before ".golden" is added.
    const char* output;
};

class ConvertGolden : public ConvertProgram, public ::testing::WithParamInterface<GoldenCase> { };

TEST_P(ConvertGolden, WritesTheCommittedFile)
{
    // A copy, since GetParam() gives a const case. The options come first and the two operands
    // last, which is the order the usage line shows.
    std::vector<std::string> arguments = GetParam().options;
    arguments.push_back(file("sample.scr"));
    arguments.push_back(file(GetParam().output));
    convertOk(arguments);

    const std::string golden = goldenFile(GetParam().output);
    // The variable only has to be set; its value is not looked at. The committed file is then
    // overwritten before it is read for the comparison, so such a run checks nothing about the
    // output and the changed files have to be looked over before they are committed.
    if (std::getenv("TAPIX_UPDATE_GOLDEN") != nullptr)
        writeWholeFile(golden, readWholeFile(file(GetParam().output)));
    EXPECT_EQ(byteDifference(readWholeFile(file(GetParam().output)), readWholeFile(golden)), "")
        << "differs from " << golden;
}

// No case gives --to, so the extension alone selects the kind. Option values are given both as a
// separate argument ("--order", "linear") and after an equals sign ("--order=linear"), which puts
// both spellings through the parser.
INSTANTIATE_TEST_SUITE_P(
    Outputs, ConvertGolden,
    ::testing::Values(GoldenCase{"Screen", {}, "copy.scr"}, GoldenCase{"Tape", {}, "sample.tap"},
                      GoldenCase{"TapeWithLoader", {"--loader"}, "loaded.tap"},
                      GoldenCase{"Listing", {}, "sample.spr"},
                      GoldenCase{"LinearAssembler", {"--order", "linear"}, "linear.asm"},
                      GoldenCase{"SeparateAssembler", {"--attributes=separate"}, "separate.asm"},
                      GoldenCase{"SpriteAssembler",
                                 {"--cells=4,1,2,2", "--mask=auto", "--shifts=2", "--syntax=zmac"},
                                 "sprite.asm"},
                      GoldenCase{"Raw", {}, "sample.bin"},
                      GoldenCase{"LinearRaw", {"--order=linear"}, "linear.bin"},
                      GoldenCase{"CHeader", {}, "sample.h"},
                      GoldenCase{"CSource", {"--attributes", "separate"}, "separate.c"}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST_F(ConvertProgram, ScreenOutputIsTheInputsFirst6912Bytes)
{
    convertOk({file("sample.scr"), file("out.scr")});
    EXPECT_EQ(byteDifference(readWholeFile(file("out.scr")), screenFileOf(sampleScreen())), "");
}

TEST_F(ConvertProgram, ListingIsTheEditorsSpriteListing)
{
    // The syntax options leave the editor's listing as it is.
    convertOk({file("sample.scr"), file("out.spr")});
    convertOk({"--attributes", "block", "--syntax", "zmac", file("sample.scr"), file("other.spr")});
    // The expected text comes from calling the model's function directly, which ties the program
    // to that function. The "Listing" golden case above pins the text itself.
    const std::string listing = spriteListing(sampleScreen());
    EXPECT_EQ(byteDifference(readWholeFile(file("out.spr")), listing), "");
    EXPECT_EQ(byteDifference(readWholeFile(file("other.spr")), listing), "");
}

// --- PNG: ImageMagick's reading of the same .scr, and the palettes ---

TEST_F(ConvertProgram, PngEqualsImageMagicksOwnReadingOfTheScreen)
{
    ASSERT_TRUE(programInstalled("convert"));
    convertOk({file("sample.scr"), file("ours.png")});
    // The scr: and png: prefixes name the formats outright, so ImageMagick does not have to infer
    // them from the file.
    const CommandResult theirs =
        runCommand({"convert", "scr:" + file("sample.scr"), "png:" + file("theirs.png")});
    ASSERT_EQ(theirs.status, 0) << theirs.errors;

    // Two PNG files can hold the same picture in different bytes, as compression and chunks are up
    // to the encoder. Both are therefore decoded to pixels by the same program before they are
    // compared.
    const std::string ours = imageMagickPixels(file("ours.png"));
    // 256 * 192 * 3 is 147456 bytes. Without this check two failed reads, both empty, would
    // compare as equal.
    ASSERT_EQ(ours.size(), std::size_t{256 * 192 * 3});
    EXPECT_EQ(byteDifference(ours, imageMagickPixels(file("theirs.png"))), "");
}

struct PaletteCase {
    const char* name;
    std::vector<std::string> options;
    // One Spectrum attribute byte for the whole screen: ink in bits 0 to 2, paper in bits 3 to 5,
    // bright in bit 6 and flash in bit 7. 0x72 is 01 110 010 in binary: bright, paper 6, ink 2.
    std::uint8_t attribute;
    std::array<std::uint8_t, 3> ink;
    std::array<std::uint8_t, 3> paper;
};

class ConvertPalette : public ConvertProgram, public ::testing::WithParamInterface<PaletteCase> { };

TEST_P(ConvertPalette, DrawsInkAndPaperInItsLevels)
{
    ScreenImage image;
    image.attributes.fill(GetParam().attribute);
    // The bitmap is held row by row, 32 bytes to a row, so bytes 0 to 7 are the first 64 pixels of
    // row 0. The row below is not touched, and the test counts on it showing paper.
    for (int x = 0; x < 8; ++x)
        image.bitmap[static_cast<std::size_t>(x)] = 0xFF;  // the top pixel row is ink
    writeWholeFile(file("one.scr"), screenFileOf(image));
    std::vector<std::string> arguments = GetParam().options;
    arguments.insert(arguments.end(), {file("one.scr"), file("one.png")});
    convertOk(arguments);

    const std::string pixels = imageMagickPixels(file("one.png"));
    ASSERT_EQ(pixels.size(), std::size_t{256 * 192 * 3});
    // Channel c of pixel (0, 0) is at byte c, and that of the pixel just below it is 256 * 3 = 768
    // bytes further on. The casts matter where char is signed: 0xC0 would otherwise compare as
    // -64.
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(static_cast<std::uint8_t>(pixels[c]), GetParam().ink[c]);
        EXPECT_EQ(static_cast<std::uint8_t>(pixels[256 * 3 + c]), GetParam().paper[c]);
    }
}

// The bright bit applies to ink and paper together, yet black has no brighter form, so the bright
// cases with ink 0 still expect 0, 0, 0. 0xC8 is flash, bright, paper 1 and ink 0: the flash bit
// must not swap the two colours in a still picture. In the VGA palette normal yellow has its green
// halved, 0x55 and not 0xAA.
INSTANTIATE_TEST_SUITE_P(
    Levels, ConvertPalette,
    ::testing::Values(
        // Red ink on yellow paper: Spectrum red is 2, yellow 6.
        PaletteCase{"FuseNormal", {}, 0x32, {0xC0, 0, 0}, {0xC0, 0xC0, 0}},
        PaletteCase{"FuseBright", {}, 0x72, {0xFF, 0, 0}, {0xFF, 0xFF, 0}},
        PaletteCase{"FuseBrightBlackAndFlash", {}, 0xC8, {0, 0, 0}, {0, 0, 0xFF}},
        PaletteCase{"VgaNormal", {"--palette", "vga"}, 0x32, {0xAA, 0, 0}, {0xAA, 0x55, 0}},
        PaletteCase{"VgaBright", {"--palette=vga"}, 0x70, {0, 0, 0}, {0xFF, 0xFF, 0x55}}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST_F(ConvertProgram, ScaledPngRepeatsEachPixel)
{
    convertOk({"--scale", "3", file("sample.scr"), file("big.png")});
    convertOk({file("sample.scr"), file("small.png")});
    const std::string big = imageMagickPixels(file("big.png"));
    const std::string small = imageMagickPixels(file("small.png"));
    ASSERT_EQ(big.size(), std::size_t{768 * 576 * 3});
    // The steps 7 and 5 are not multiples of 3, so the samples fall on every position inside the 3
    // by 3 blocks: x = 0, 5, 10 leaves remainders 0, 2, 1. The big pixel (10, 7), for example,
    // must equal the small pixel (3, 2). An ASSERT stops at the first mismatch, where an EXPECT
    // could print thousands.
    for (int y = 0; y < 576; y += 7)
        for (int x = 0; x < 768; x += 5)
            for (int c = 0; c < 3; ++c)
                ASSERT_EQ(big[(y * 768 + x) * 3 + c], small[((y / 3) * 256 + x / 3) * 3 + c])
                    << x << "," << y;
}

// --- Round trips ---

struct RoundTripCase {
    const char* name;
    std::vector<std::string> options;
};

class ConvertPngRoundTrip : public ConvertProgram,
                            public ::testing::WithParamInterface<RoundTripCase> { };

// The pictures are compared and not the screen files, because different screens can draw the same
// picture. A cell with ink and paper exchanged and its bits inverted looks the same, and a still
// picture does not record flash.
TEST_P(ConvertPngRoundTrip, GivesBackAScreenThatDrawsTheSamePicture)
{
    std::vector<std::string> there = GetParam().options;
    there.insert(there.end(), {file("sample.scr"), file("there.png")});
    convertOk(there);
    // The scale and palette options are not repeated here: the converter has to get from the PNG
    // alone what it needs to bring a 768 by 576 picture back to a screen.
    convertOk({"--exact", file("there.png"), file("back.scr")});
    // The second picture is made with the same options as the first, so that size and colour
    // levels agree and a difference can come only from the screen in between.
    std::vector<std::string> again = GetParam().options;
    again.insert(again.end(), {file("back.scr"), file("again.png")});
    convertOk(again);

    EXPECT_EQ(
        byteDifference(imageMagickPixels(file("there.png")), imageMagickPixels(file("again.png"))),
        "");
}

INSTANTIATE_TEST_SUITE_P(
    Scales, ConvertPngRoundTrip,
    ::testing::Values(RoundTripCase{"Scale1", {}}, RoundTripCase{"Scale3", {"--scale", "3"}},
                      RoundTripCase{"Vga", {"--palette", "vga"}},
                      RoundTripCase{"VgaScale2", {"--palette=vga", "--scale=2"}}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST_F(ConvertProgram, TapeRoundTripGivesBackTheScreenByteForByte)
{
    // With --loader the tape starts with a BASIC program, so the reader has to pass over its
    // blocks to reach the screen.
    convertOk({"--loader", file("sample.scr"), file("sample.tap")});
    convertOk({file("sample.tap"), file("back.scr")});
    EXPECT_EQ(byteDifference(readWholeFile(file("back.scr")), screenFileOf(sampleScreen())), "");
}

// --- Outside programs as oracles ---

TEST_F(ConvertProgram, TzxlistListsTheTapeWithGoodChecksums)
{
    // A missing program fails the test and does not skip it, so a machine without the tool cannot
    // report a pass.
    ASSERT_TRUE(programInstalled("tzxlist"));
    // "My Picture" is exactly ten characters, the full width of the name in a tape header, so the
    // listing shows it without padding. Its space also checks that the name is carried over as it
    // stands.
    convertOk({"--loader", file("sample.scr"), file("My Picture.tap")});
    const CommandResult listing = runCommand({"tzxlist", file("My Picture.tap")});
    ASSERT_EQ(listing.status, 0) << listing.errors;

    // Four blocks carry a checksum: the header and data of the BASIC loader, then the header and
    // data of the screen. An exact count also catches a block that is missing, which looking for
    // "FAIL" alone would not.
    int passes = 0;
    for (const std::string& line : linesOf(listing.output)) {
        EXPECT_EQ(line.find("FAIL"), std::string::npos) << line;
        passes += line.find("(PASS)") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(passes, 4);
    EXPECT_NE(listing.output.find("Program: \"My Picture\" LINE 10"), std::string::npos)
        << listing.output;
    EXPECT_NE(listing.output.find("Bytes: \"My Picture\" SCREEN$  16384, 6912"), std::string::npos)
        << listing.output;
}

// zmakebas, which tokenises BASIC from its text, writes the loaders' program blocks (the
// header and the line) byte for byte as the tape carries them.
TEST_F(ConvertProgram, ZmakebasWritesTheLoadersProgramBlocks)
{
    ASSERT_TRUE(programInstalled("zmakebas"));
    struct LoaderCase {
        std::vector<std::string> options;
        const char* basic;
    };
    // In the second program CLEAR 32767 sets the top of BASIC's memory just below 32768, so the
    // code loaded there is not overwritten by BASIC's own stack before USR calls it.
    const LoaderCase cases[] = {
        {{"--loader"}, "10 LOAD \"\" SCREEN$: PAUSE 0\n"},
        {{"--loader", "--compress", "zx0"},
         "10 CLEAR 32767: LOAD \"\" CODE: RANDOMIZE USR 32768: PAUSE 0\n"},
    };
    for (const LoaderCase& loader : cases) {
        std::vector<std::string> arguments = loader.options;
        arguments.insert(arguments.end(), {file("sample.scr"), file("loader.tap")});
        convertOk(arguments);
        writeWholeFile(file("loader.bas"), loader.basic);
        // -a 10 sets the line the program starts at and -n the name in the header. The name has to
        // be "loader", as the converter names the tape after its output file, loader.tap; another
        // name would change the header and its checksum.
        const CommandResult made = runCommand(
            {"zmakebas", "-a", "10", "-n", "loader", "-o", file("basic.tap"), file("loader.bas")});
        ASSERT_EQ(made.status, 0) << made.errors;

        const std::string expected = readWholeFile(file("basic.tap"));
        const std::string tape = readWholeFile(file("loader.tap"));
        // The converter's tape goes on with the picture's blocks after the program, so only as
        // many bytes as zmakebas wrote are compared.
        EXPECT_EQ(byteDifference(tape.substr(0, expected.size()), expected), "") << loader.basic;
    }
}

struct LayoutCase {
    const char* name;
    std::vector<std::string> options;
    // Written in the table as a product of the layout's parts, so that the expected size is worked
    // out independently of the converter.
    std::size_t bytes;  // the .bin's size
};

class ConvertLayout : public ConvertProgram, public ::testing::WithParamInterface<LayoutCase> { };

// Every syntax, in every base, through each Debian assembler that takes it, and the C
// array through gcc and g++ with warnings as errors, give the .bin's bytes.
TEST_P(ConvertLayout, AssemblersAndCompilersGiveTheRawBytes)
{
    ASSERT_TRUE(programInstalled("pasmo"));
    ASSERT_TRUE(programInstalled("z80asm"));
    std::vector<std::string> arguments = GetParam().options;
    arguments.insert(arguments.end(), {file("sample.scr"), file("out.bin")});
    convertOk(arguments);
    // The reference for the rest of the test: each source form written below has to turn back into
    // these bytes.
    const std::string raw = readWholeFile(file("out.bin"));
    ASSERT_EQ(raw.size(), GetParam().bytes);

    struct Syntax {
        const char* name;
        std::vector<const char*> assemblers;
    };
    // Pairs each syntax with the assemblers that are run on it. pasmo reads all four; z80asm is
    // given only its own syntax and zmac's. sjasmplus and zmac themselves are not run.
    const Syntax syntaxes[] = {{"pasmo", {"pasmo"}},
                               {"sjasmplus", {"pasmo"}},
                               {"z80asm", {"pasmo", "z80asm"}},
                               {"zmac", {"pasmo", "z80asm"}}};
    for (const Syntax& syntax : syntaxes)
        for (const char* base : {"hex", "dec", "bin"}) {
            std::vector<std::string> source = GetParam().options;
            // 13 divides none of the sizes in the table below, so the data can never fill whole
            // lines only: 6912 bytes are 531 lines of 13 and 9 bytes over.
            source.insert(source.end(),
                          {"--syntax", syntax.name, "--base", base, "--per-line", "13",
                           file("sample.scr"), file("out.asm")});
            convertOk(source);
            // The element is turned into a std::string so that the comparison below looks at the
            // text and not at the address of a literal.
            for (const std::string assembler : syntax.assemblers) {
                const CommandResult assembled = assembler == "pasmo"
                    ? runCommand({"pasmo", file("out.asm"), file("assembled.bin")})
                    : runCommand({"z80asm", "-o", file("assembled.bin"), file("out.asm")});
                // Stops this case at the first source that does not assemble; otherwise an
                // assembled.bin left by an earlier round could be compared in its place.
                ASSERT_EQ(assembled.status, 0)
                    << syntax.name << " " << base << " " << assembler << assembled.errors;
                EXPECT_EQ(byteDifference(readWholeFile(file("assembled.bin")), raw), "")
                    << syntax.name << " " << base << " " << assembler;
            }
        }

    // The array dumped by a program built from the .c, and by one including the .h.
    writeWholeFile(file("dump.c"),
                   "#include <stdio.h>\n"
                   "extern const unsigned char screen[];\n"
                   "int main(void) { fwrite(screen, 1, " +
                       std::to_string(raw.size()) + ", stdout); return 0; }\n");
    // Including screen.h twice fails to compile unless the header guards itself against a second
    // definition. sizeof works here because the header gives the whole array; dump.c sees only a
    // declaration without a size, so the count is written into its text.
    writeWholeFile(file("dump_header.c"),
                   "#include <stdio.h>\n#include \"screen.h\"\n#include \"screen.h\"\n"
                   "int main(void) { fwrite(screen, 1, sizeof screen, stdout); return 0; }\n");
    // Binary is left out because the converter refuses it for C, as the "BinaryC" usage case below
    // checks.
    for (const char* base : {"hex", "dec"}) {
        // Both files are written over for each base. With no --name given, the array is named
        // after the file, which is how the dump programs can refer to it as "screen".
        for (const char* output : {"screen.c", "screen.h"}) {
            std::vector<std::string> source = GetParam().options;
            source.insert(source.end(), {"--base", base, file("sample.scr"), file(output)});
            convertOk(source);
        }
        for (const char* compiler : {"gcc", "g++"})
            for (const auto& sources : {std::vector<std::string>{file("dump.c"), file("screen.c")},
                                        std::vector<std::string>{file("dump_header.c")}}) {
                std::vector<std::string> compile = {compiler,  "-Wall", "-Wextra",
                                                    "-Werror", "-o",    file("dump")};
                // -x governs only the files that follow it, so it goes straight after the
                // compiler's name, ahead of the sources. In C++ a const array is local to its
                // source file unless it is first declared extern, so linking dump.c with screen.c
                // under g++ also checks that declaration.
                if (std::string(compiler) == "g++")
                    compile.insert(compile.begin() + 1, {"-x", "c++"});
                compile.insert(compile.end(), sources.begin(), sources.end());
                const CommandResult built = runCommand(compile);
                ASSERT_EQ(built.status, 0) << compiler << " " << built.errors;
                const CommandResult dumped = runCommand({file("dump")});
                ASSERT_EQ(dumped.status, 0);
                EXPECT_EQ(byteDifference(dumped.output, raw), "")
                    << compiler << " " << base << " " << sources.front();
            }
    }
}

// How the sizes add up: a cell is 8 bitmap bytes and 1 attribute, 9 in all, or 17 with 8 mask
// bytes. "MaskedSpriteAfter" covers 2 by 3 cells, so 6 * 17 = 102. A shifted copy is one byte
// wider to hold the pixels pushed out on the right: "ShiftedMaskedRows" has 4 copies of 2 + 1
// bytes by 24 rows, doubled for the mask, plus 6 attributes, 582 in all. Its region ends exactly
// at the right and bottom edges of the 32 by 24 cell screen.
INSTANTIATE_TEST_SUITE_P(
    Layouts, ConvertLayout,
    ::testing::Values(
        LayoutCase{"CellsWithAttributes", {}, 768 * 9},
        LayoutCase{"CellsThenAttributes", {"--attributes", "block"}, 6912},
        LayoutCase{"Rows", {"--layout", "rows"}, 6912},
        LayoutCase{"RowsWithEachRowsAttributes", {"--layout=rows", "--attributes=cells"}, 6912},
        LayoutCase{
            "ColumnsWithoutAttributes", {"--layout", "columns", "--attributes", "none"}, 6144},
        LayoutCase{"MaskedSpriteAfter",
                   {"--cells", "3,2,2,3", "--mask", "auto", "--mask-order", "after"},
                   6 * 17},
        LayoutCase{"ShiftedMaskedRows",
                   {"--cells=30,21,2,3", "--layout=rows", "--mask=auto", "--shifts=4",
                    "--mask-order=block"},
                   4 * 3 * 24 * 2 + 6},
        LayoutCase{
            "ShiftedColumnsNoAttributes",
            {"--cells", "0,0,1,1", "--layout", "columns", "--shifts", "8", "--attributes", "none"},
            8 * 2 * 8}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

// Each of the three files is checked at a single cell, away from the edges, so that a swapped axis
// or a wrong stride lands on another byte.
TEST_F(ConvertProgram, RawLayoutsHoldTheScreenWhereExpected)
{
    convertOk({file("sample.scr"), file("cells.bin")});
    convertOk({"--order", "linear", file("sample.scr"), file("linear.bin")});
    convertOk({"--attributes", "separate", file("sample.scr"), file("apart.bin")});
    const ScreenImage image = sampleScreen();
    const std::string cells = readWholeFile(file("cells.bin"));
    const std::string linear = readWholeFile(file("linear.bin"));
    const std::string apart = readWholeFile(file("apart.bin"));
    ASSERT_EQ(cells.size(), std::size_t{768 * 9});
    ASSERT_EQ(linear.size(), std::size_t{6912});
    ASSERT_EQ(apart.size(), std::size_t{6912});

    // Cell (5, 2): its line 3 is bitmap row 19, byte 5.
    const std::size_t cell = 2 * 32 + 5;
    // In the default layout each cell's attribute follows its 8 lines, so cells are 9 bytes apart:
    // 69 * 9 + 3 = 624. With the attributes apart the step is 8, giving 555, and in linear order
    // the byte is at 19 * 32 + 5 = 613.
    EXPECT_EQ(static_cast<std::uint8_t>(cells[cell * 9 + 3]), image.bitmap[19 * 32 + 5]);
    EXPECT_EQ(static_cast<std::uint8_t>(apart[cell * 8 + 3]), image.bitmap[19 * 32 + 5]);
    EXPECT_EQ(static_cast<std::uint8_t>(linear[19 * 32 + 5]), image.bitmap[19 * 32 + 5]);
    // The attribute of cell 69 is 69 * 5 = 0x59: the Spectrum's own byte, in all three.
    EXPECT_EQ(static_cast<std::uint8_t>(cells[cell * 9 + 8]), 0x59);
    // 69 * 5 is 345, which leaves 0x59 when cut to 8 bits. In these two files the 768 attributes
    // start after the 6144 bitmap bytes, so this one is at 6144 + 69 = 6213.
    EXPECT_EQ(static_cast<std::uint8_t>(apart[6144 + cell]), 0x59);
    EXPECT_EQ(static_cast<std::uint8_t>(linear[6144 + cell]), 0x59);
}

TEST_F(ConvertProgram, AttributeBytesKeepFlash)
{
    // The listing's colour byte gives 0xC5 and 0x45 alike; the code outputs keep them apart.
    ScreenImage image;
    // 0xC5 and 0x45 are both bright with ink 5 on paper 0 and differ only in bit 7, the flash bit.
    image.attributes[0] = 0xC5;
    image.attributes[1] = 0x45;
    writeWholeFile(file("flash.scr"), screenFileOf(image));
    // The region is two cells wide and one high, so the file is 2 * 9 = 18 bytes, with the
    // attributes at offsets 8 and 17.
    convertOk({"--cells", "0,0,2,1", file("flash.scr"), file("flash.bin")});
    const std::string bytes = readWholeFile(file("flash.bin"));
    ASSERT_EQ(bytes.size(), 18u);
    EXPECT_EQ(static_cast<std::uint8_t>(bytes[8]), 0xC5);
    EXPECT_EQ(static_cast<std::uint8_t>(bytes[17]), 0x45);
}

struct NameCase {
    const char* name;
    std::vector<std::string> options;
    const char* output;
    // The name expected in the output text: as a label for .asm, as the array's name for C.
    const char* identifier;
};

class ConvertName : public ConvertProgram, public ::testing::WithParamInterface<NameCase> { };

// Names that are keywords, mnemonics or not identifiers at all still give C that compiles
// and a label the assembler takes.
TEST_P(ConvertName, GivesAnIdentifierTheToolsTake)
{
    std::vector<std::string> arguments = GetParam().options;
    // One cell is enough, as only the name matters here; its 8 lines and 1 attribute explain the
    // [9] looked for below.
    arguments.insert(arguments.end(),
                     {"--cells", "0,0,1,1", file("sample.scr"), file(GetParam().output)});
    convertOk(arguments);
    const std::string text = readWholeFile(file(GetParam().output));
    const std::string identifier = GetParam().identifier;
    if (extensionOf(GetParam().output) == "asm") {
        // rfind with position 0 can match only at the start, so this asks whether the text begins
        // with the label on a line of its own.
        EXPECT_EQ(text.rfind(identifier + ":\n", 0), 0u) << text;
        const CommandResult assembled =
            runCommand({"z80asm", "-o", file("x.bin"), file(GetParam().output)});
        EXPECT_EQ(assembled.status, 0) << assembled.errors;
    } else {
        EXPECT_NE(text.find("unsigned char " + identifier + "[9]"), std::string::npos) << text;
        // The small program uses the array by the expected name, so it fails to build if the
        // header gives it another. It is only compiled and linked, never run.
        writeWholeFile(file("use.c"),
                       "#include \"" + file(GetParam().output) + "\"\nint main(void) { return " +
                           identifier + "[0]; }\n");
        const CommandResult built =
            runCommand({"gcc", "-Wall", "-Wextra", "-Werror", "-o", file("use"), file("use.c")});
        EXPECT_EQ(built.status, 0) << built.errors;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Names, ConvertName,
    ::testing::Values(NameCase{"Keyword", {}, "int.h", "int_"},
                      NameCase{"LoopKeyword", {}, "for.h", "for_"},
                      NameCase{"LeadingDigit", {}, "3d-logo.h", "screen_3d_logo"},
                      NameCase{"Mnemonic", {"--syntax", "z80asm"}, "ld.asm", "ld_"},
                      NameCase{"Given", {"--name", "my sprite"}, "out.h", "my_sprite"},
                      NameCase{"GivenRegister", {"--name=hl", "--syntax=zmac"}, "x.asm", "hl_"}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

// --- Compressed screens, snapshots and TZX tapes ---

TEST_F(ConvertProgram, CompressedScreensDecompressToTheScreen)
{
    const std::string screen = screenFileOf(sampleScreen());
    // The .zx0 extension asks for compression by itself. packed.bin asks for it with --compress,
    // and both must hold the same stream.
    convertOk({file("sample.scr"), file("plain.zx0")});
    convertOk({"--compress", "zx0", "--rcs", file("sample.scr"), file("columns.zx0")});
    convertOk({"--compress=zx0", file("sample.scr"), file("packed.bin")});
    const std::string plain = readWholeFile(file("plain.zx0"));
    // Comparing inside EXPECT_TRUE keeps a failure from printing both binary files in full, as
    // EXPECT_EQ would.
    EXPECT_TRUE(readWholeFile(file("packed.bin")) == plain);
    EXPECT_LT(plain.size(), screen.size());

    std::vector<std::uint8_t> back;
    ASSERT_TRUE(zx0Decode(std::vector<std::uint8_t>(plain.begin(), plain.end()), back, 6912));
    EXPECT_TRUE(std::string(back.begin(), back.end()) == screen);
    const std::string columns = readWholeFile(file("columns.zx0"));
    ASSERT_TRUE(zx0Decode(std::vector<std::uint8_t>(columns.begin(), columns.end()), back, 6912));
    ScreenFileData ordered{};
    std::copy(back.begin(), back.end(), ordered.begin());
    // --rcs rearranges the screen before it is packed, so unpacking gives the rearranged bytes.
    // They have to go back through screenOrderOf before they can equal the original.
    const ScreenFileData restored = screenOrderOf(ordered);
    EXPECT_TRUE(std::string(restored.begin(), restored.end()) == screen);

    // The same bytes as source: pasmo gives them back.
    convertOk({"--compress", "zx0", file("sample.scr"), file("packed.asm")});
    const CommandResult assembled = runCommand({"pasmo", file("packed.asm"), file("pasmo.bin")});
    ASSERT_EQ(assembled.status, 0) << assembled.errors;
    EXPECT_TRUE(readWholeFile(file("pasmo.bin")) == plain);
}

struct SnapshotCase {
    const char* name;
    const char* output;
    std::vector<std::string> options;
    // The border as the two digits snapdump prints after "ULA: ", for example "02" for --border 2.
    const char* ula;
};

class ConvertSnapshot : public ConvertProgram,
                        public ::testing::WithParamInterface<SnapshotCase> { };

// Fuse's tools read the snapshot: the registers of a stopped loop, the border, and the
// screen back through snapconv and tapix-convert itself.
TEST_P(ConvertSnapshot, FusesToolsReadTheScreenAndBorder)
{
    ASSERT_TRUE(programInstalled("snapdump"));
    std::vector<std::string> arguments = GetParam().options;
    arguments.insert(arguments.end(), {file("sample.scr"), file(GetParam().output)});
    convertOk(arguments);
    const CommandResult dumped = runCommand({"snapdump", file(GetParam().output)});
    ASSERT_EQ(dumped.status, 0) << dumped.errors;
    // PC at 0x8000 with IFF1 at 0 means execution resumes there with maskable interrupts off.
    for (const std::string& line :
         {std::string("machine: Spectrum 48K"), std::string("PC:  0x8000"),
          std::string("IFF1:   0"), std::string("ULA: ") + GetParam().ula})
        EXPECT_NE(dumped.output.find(line), std::string::npos) << line << "\n" << dumped.output;

    // snapconv rewrites the snapshot in the other format, so a .sna output is read back as .z80
    // and the reverse. The screen thus passes through a file that the converter did not write.
    const std::string other = extensionOf(GetParam().output) == "sna" ? "other.z80" : "other.sna";
    const CommandResult converted = runCommand({"snapconv", file(GetParam().output), file(other)});
    ASSERT_EQ(converted.status, 0) << converted.errors;
    convertOk({file(other), file("back.scr")});
    EXPECT_TRUE(readWholeFile(file("back.scr")) == screenFileOf(sampleScreen()));
}

// The "Sna" case gives no --border and expects 07, which fixes white as the default. "SnaBlack"
// checks that an explicit 0 is not taken for a missing value.
INSTANTIATE_TEST_SUITE_P(Kinds, ConvertSnapshot,
                         ::testing::Values(SnapshotCase{"Sna", "shot.sna", {}, "07"},
                                           SnapshotCase{"Z80", "shot.z80", {"--border", "2"}, "02"},
                                           SnapshotCase{
                                               "SnaBlack", "shot.sna", {"--border=0"}, "00"}),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

// Files that only libspectrum's zlib opens, committed so that every build reads the same
// bytes. compressed.szx: snapconv (fuse-emulator-utils 1.4.3) of a 48K .sna holding
// copy.scr.golden at 16384 (SP 0x8000, IM 1, the rest zero); its RAM pages are
// zlib-compressed. gzip.tap: `gzip -9 -n` of sample.tap.golden, whose screen is the
// sample screen.
struct PackedCase {
    const char* name;
    const char* fixture;
    // A function and not a string, so the expected screen is worked out when the test runs and not
    // while the table is being built. Only a lambda without captures converts to this type.
    std::string (*screen)();
};

class ConvertPacked : public ConvertProgram, public ::testing::WithParamInterface<PackedCase> { };

TEST_P(ConvertPacked, GivesTheScreenItWasMadeFrom)
{
    const std::string packed =
        readWholeFile(std::string(TAPIX_SOURCE_DIR) + "/tests/data/packed/" + GetParam().fixture);
    // The copy keeps the fixture's name, extension included, so the converter meets it as it would
    // a user's file while the committed one is left alone.
    writeWholeFile(file(GetParam().fixture), packed);
    convertOk({file(GetParam().fixture), file("out.scr")});
    EXPECT_EQ(byteDifference(readWholeFile(file("out.scr")), GetParam().screen()), "");
}

INSTANTIATE_TEST_SUITE_P(Fixtures, ConvertPacked,
                         ::testing::Values(PackedCase{"SzxWithCompressedMemory", "compressed.szx",
                                                      [] {
                                                          return readWholeFile(
                                                              goldenFile("copy.scr"));
                                                      }},
                                           PackedCase{"TapPackedWithGzip", "gzip.tap",
                                                      [] {
                                                          return screenFileOf(sampleScreen());
                                                      }}),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

// The fixture stays one that needs zlib: each RAMP chunk's flags word says compressed.
TEST_F(ConvertProgram, SzxFixtureHoldsCompressedPages)
{
    const std::string szx =
        readWholeFile(std::string(TAPIX_SOURCE_DIR) + "/tests/data/packed/compressed.szx");
    int pages = 0;
    // The search resumes 4 bytes on, past the name just found; starting again at the same place
    // would find it for ever.
    for (std::size_t at = szx.find("RAMP"); at != std::string::npos;
         at = szx.find("RAMP", at + 4)) {
        ASSERT_LT(at + 10, szx.size());
        // A chunk opens with a 4-byte name and a 4-byte size, so the flags word is at offset 8,
        // low byte first. The shift binds tighter than the OR, so no brackets are needed.
        EXPECT_EQ(szx[at + 8] | szx[at + 9] << 8, 1) << "RAMP at " << at;
        ++pages;
    }
    // A 48K machine has three 16K pages of RAM. The count also fails the test if the search found
    // no chunk at all.
    EXPECT_EQ(pages, 3);
}

TEST_F(ConvertProgram, TzxHoldsTheTapeBlocks)
{
    convertOk({"--loader", file("sample.scr"), file("sample.tzx")});
    convertOk({"--loader", file("sample.scr"), file("sample.tap")});
    const CommandResult listed = runCommand({"tzxlist", file("sample.tzx")});
    ASSERT_EQ(listed.status, 0) << listed.errors;
    // "sample" has six characters, so the header pads it to ten with spaces, which the listing
    // shows.
    EXPECT_NE(listed.output.find("Program: \"sample    \" LINE 10"), std::string::npos)
        << listed.output;
    EXPECT_NE(listed.output.find("Bytes: \"sample    \" SCREEN$  16384, 6912"), std::string::npos);
    EXPECT_EQ(listed.output.find("FAIL"), std::string::npos);
    // The blocks are the .tap's, byte for byte; and the screen reads back.
    const std::string tzx = readWholeFile(file("sample.tzx"));
    const std::string tap = readWholeFile(file("sample.tap"));
    // A TZX file opens with a 10-byte header. Each of the 4 blocks then takes 3 bytes more than in
    // a .tap, one for the block's type and two for the pause after it; the 2-byte length is in
    // both.
    EXPECT_EQ(tzx.size(), 10 + tap.size() + 4 * 3);
    convertOk({file("sample.tzx"), file("back.scr")});
    EXPECT_TRUE(readWholeFile(file("back.scr")) == screenFileOf(sampleScreen()));
}

// --- Many files at once ---

TEST_F(ConvertProgram, BatchWritesTheGoodInputsAndNamesEachFailure)
{
    std::filesystem::create_directory(file("in"));
    std::filesystem::create_directory(file("out"));
    // With 12 good inputs and 3 jobs several conversions can be under way together, so the outcome
    // must not depend on which one ends first.
    std::vector<std::string> arguments = {"--to", "scr", "--out-dir", file("out"), "--jobs", "3"};
    for (int i = 0; i < 12; ++i) {
        ScreenImage image = sampleScreen();
        // The first bitmap byte makes each screen different, so an output written from the wrong
        // input is caught in the last loop.
        image.bitmap[0] = static_cast<std::uint8_t>(i);
        writeWholeFile(file("in/s" + std::to_string(i) + ".scr"), screenFileOf(image));
        arguments.push_back(file("in/s" + std::to_string(i) + ".scr"));
        if (i == 5) {
            // The text starts with the 8-byte PNG signature, so it passes for a PNG until its
            // header is read. The length is given in full: 8 bytes and the 6 of "broken".
            writeWholeFile(file("in/bad.png"), std::string("\x89PNG\r\n\x1a\nbroken", 14));
            arguments.push_back(file("in/bad.png"));
        }
    }
    arguments.push_back(file("in/s3.scr"));  // the same output name again

    const CommandResult result = convert(arguments);
    // One failure is enough for status 1, although the other inputs are still converted. The 14
    // inputs are the 12 screens, bad.png and the repeated s3.scr.
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.output, "tapix-convert: 12 converted, 2 failed\n");
    // No progress line off a terminal: just one line per failure, in input order.
    EXPECT_EQ(result.errors,
              "tapix-convert: '" + file("in/bad.png") +
                  "': not a readable image (its header is damaged or cut short)\n"
                  "tapix-convert: '" +
                  file("in/s3.scr") + "': its output " + file("out/s3.scr") + " is also that of '" +
                  file("in/s3.scr") + "'\n");
    // Twelve files show that neither failure left anything behind: there is no output for bad.png
    // and no second one for s3.scr.
    ASSERT_EQ(filesIn(file("out")).size(), 12u);
    for (int i = 0; i < 12; ++i) {
        ScreenImage image = sampleScreen();
        image.bitmap[0] = static_cast<std::uint8_t>(i);
        EXPECT_TRUE(readWholeFile(file("out/s" + std::to_string(i) + ".scr")) ==
                    screenFileOf(image))
            << i;
    }
}

// On a terminal (util-linux's script gives one) the progress line counts up and is
// cleared before the summary.
TEST_F(ConvertProgram, BatchShowsItsProgressOnATerminal)
{
    // This test is skipped where the tool is missing, unlike those that fail without their outside
    // program.
    if (!programInstalled("script"))
        GTEST_SKIP() << "script (util-linux) is not installed";
    std::filesystem::create_directory(file("out"));
    writeWholeFile(file("second.scr"), screenFileOf(sampleScreen()));
    // -e makes script return the command's own status, and /dev/null takes the place of its log
    // file. -c takes a single string that a shell splits, hence the quotes around the paths.
    const CommandResult result =
        runCommand({"script", "-qec",
                    Convert + " --jobs 1 --to png --out-dir '" + file("out") + "' '" +
                        file("sample.scr") + "' '" + file("second.scr") + "'",
                    "/dev/null"});
    ASSERT_EQ(result.status, 0) << result.errors;
    // Each \r goes back to the start of the line so that the next count overwrites the last, and
    // \033[K erases what is left. The summary ends in \r\n because the terminal adds the carriage
    // return. Both of the program's streams go to that one terminal, so the progress line is seen
    // here too.
    EXPECT_EQ(result.output,
              "\rtapix-convert: 1 of 2\rtapix-convert: 2 of 2\r\033[K"
              "tapix-convert: 2 converted, 0 failed\r\n");
}

TEST_F(ConvertProgram, BatchOfGoodInputsEndsWithStatusZero)
{
    std::filesystem::create_directory(file("out"));
    const CommandResult result =
        convert({"--out-dir=" + file("out"), "--to=png", file("sample.scr")});
    EXPECT_EQ(result.status, 0) << result.errors;
    EXPECT_EQ(result.output, "tapix-convert: 1 converted, 0 failed\n");
    EXPECT_EQ(filesIn(file("out")), std::vector<std::string>{"sample.png"});
}

// --- Standard streams ---

TEST_F(ConvertProgram, DashReadsStandardInputAndWritesStandardOutput)
{
    // The first dash stands for standard input and the second for standard output. With no name to
    // take an extension from, the kind has to come from --to.
    const CommandResult result =
        convert({"--to", "scr", "-", "-"}, readWholeFile(file("sample.scr")));
    ASSERT_EQ(result.status, 0) << result.errors;
    EXPECT_EQ(byteDifference(result.output, screenFileOf(sampleScreen())), "");

    const CommandResult png = convert({"--to=png", file("sample.scr"), "-"});
    ASSERT_EQ(png.status, 0) << png.errors;
    writeWholeFile(file("piped.png"), png.output);
    convertOk({file("sample.scr"), file("direct.png")});
    EXPECT_EQ(
        byteDifference(imageMagickPixels(file("piped.png")), imageMagickPixels(file("direct.png"))),
        "");
}

TEST_F(ConvertProgram, TapeAndArrayOnStandardOutputAreNamedScreen)
{
    const CommandResult tape = convert({"--to", "tap", file("sample.scr"), "-"});
    ASSERT_EQ(tape.status, 0);
    // A .tap block opens with a 2-byte length, the flag byte and, in a header, the type byte, so
    // the name is at offset 4. It is "screen" padded to ten characters.
    EXPECT_EQ(tape.output.substr(4, 10), "screen    ");
    const CommandResult array = convert({"--to", "c", file("sample.scr"), "-"});
    ASSERT_EQ(array.status, 0);
    // The extern line comes first because it lets a C++ compiler give the const array external
    // linkage.
    EXPECT_EQ(array.output.rfind("extern const unsigned char screen[6912];\n"
                                 "const unsigned char screen[6912] = {",
                                 0),
              0u);
}

#if TAPIX_POSIX_MACHINERY
TEST_F(ConvertProgram, StandardOutputNamedAsAFileIsWrittenIntoAndNotReplaced)
{
    // The path belongs to the captured stream, so the bytes reach result.output only if the
    // program writes into it. Putting a new file in its place would leave the capture empty.
    const CommandResult result = convert({"--to", "scr", file("sample.scr"), "/dev/stdout"});
    ASSERT_EQ(result.status, 0) << result.errors;
    EXPECT_EQ(byteDifference(result.output, screenFileOf(sampleScreen())), "");
}

// The converter writing into a pipe whose reading end is already closed.
CommandResult convertIntoClosedPipe(const std::vector<std::string>& arguments)
{
    int output[2];
    int errors[2];
    if (pipe(output) != 0 || pipe(errors) != 0) {
        return {};
    }
    // The reading end is closed before the fork, so neither process holds it and the child's first
    // write to the pipe is certain to fail.
    close(output[0]);
    const pid_t child = fork();
    if (child == 0) {
        dup2(output[1], STDOUT_FILENO);
        dup2(errors[1], STDERR_FILENO);
        std::vector<char*> argv;
        for (const std::string& argument : arguments) {
            argv.push_back(const_cast<char*>(argument.c_str()));
        }
        // execv finds the end of the argument list by this null pointer. The pointers refer to the
        // caller's strings, which stay alive until the call.
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        // Reached only if execv failed. _exit ends the child without flushing buffers or running
        // exit handlers copied from the test program, which would otherwise run twice.
        _exit(127);
    }
    // The parent has to give up its copies of the writing ends: while it held errors[1], the read
    // loop below would never see the end of the stream.
    close(output[1]);
    close(errors[1]);
    CommandResult result;
    char chunk[4096];
    // The messages are read to the end before the wait. In the other order a child that filled the
    // pipe would block on its write while the parent waited for it to exit.
    for (ssize_t got; (got = read(errors[0], chunk, sizeof chunk)) > 0;) {
        result.errors.append(chunk, static_cast<std::size_t>(got));
    }
    close(errors[0]);
    int status = 0;
    waitpid(child, &status, 0);
    // Death by a signal is reported as 128 plus its number, as shells do: SIGPIPE, 13, would give
    // 141.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

TEST_F(ConvertProgram, AClosedOutputPipeEndsWithStatusOneAndALine)
{
    for (const char* output : {"-", "/dev/stdout"}) {
        SCOPED_TRACE(output);
        const CommandResult result =
            convertIntoClosedPipe({Convert, "--to", "scr", file("sample.scr"), output});
        // Status 1 and not 141 shows that the converter saw the write fail and reported it, where
        // the default action of SIGPIPE would have ended it without a word.
        EXPECT_EQ(result.status, 1);
        const std::string label = output == std::string("-") ? "standard output" : "/dev/stdout";
        EXPECT_EQ(result.errors, "tapix-convert: '" + label + "': cannot write: Broken pipe\n");
    }
}
#endif

// --- Help, version and usage errors ---

struct AnswerCase {
    const char* name;
    std::vector<std::string> arguments;
    // True when the help is expected, false for the version.
    bool help;
};

class ConvertAnswer : public ConvertProgram, public ::testing::WithParamInterface<AnswerCase> { };

// A request for the help or the version is answered wherever it stands, even beside a
// mistake, with status 0 and nothing on standard error.
TEST_P(ConvertAnswer, ShowsTheHelpOrTheVersionWithStatusZero)
{
    const CommandResult result = convert(GetParam().arguments);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.errors, "");
    if (GetParam().help) {
        EXPECT_EQ(result.output.rfind("Usage: tapix-convert [OPTIONS] INPUT OUTPUT\n", 0), 0u);
        // The whole text must match that of a plain --help, so a mistake elsewhere on the line
        // adds nothing to it.
        EXPECT_EQ(result.output, convert({"--help"}).output);
    } else {
        EXPECT_EQ(result.output.substr(0, result.output.find('\n') + 1),
                  "tapix-convert " TAPIX_PROJECT_VERSION "\n");
        EXPECT_NE(result.output.find("GNU GPL version 2 or later"), std::string::npos);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Requests, ConvertAnswer,
    ::testing::Values(AnswerCase{"LongHelp", {"--help"}, true},
                      AnswerCase{"ShortHelp", {"-h"}, true},
                      AnswerCase{"LongVersion", {"--version"}, false},
                      AnswerCase{"ShortVersion", {"-V"}, false},
                      AnswerCase{"HelpBeforeMistake", {"--help", "--bogus"}, true},
                      AnswerCase{"HelpAfterMistake", {"--bogus", "--help"}, true},
                      AnswerCase{"HelpAfterBadValue", {"--scale", "0", "-h"}, true},
                      AnswerCase{"HelpWinsOverVersion", {"-V", "--help"}, true},
                      AnswerCase{"VersionWithOperands", {"in.scr", "-V", "a", "b"}, false}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST_F(ConvertProgram, HelpListsEveryOptionOnce)
{
    const std::string help = convert({"--help"}).output;
    for (const char* option :
         {"--from",         "--to",     "--scale",    "--palette",    "--loader",   "--cells",
          "--layout",       "--order",  "--mask",     "--mask-order", "--shifts",   "--attributes",
          "--syntax",       "--base",   "--per-line", "--name",       "--compress", "--rcs",
          "--decompressor", "--org",    "--border",   "--out-dir",    "--jobs",     "--dither",
          "--bright",       "--prefer", "--exact",    "--partial",    "--crop",     "-h, --help",
          "-V, --version"}) {
        // The newline and two spaces in front tie the match to the start of an entry, and the
        // space behind keeps "--mask" from matching "--mask-order".
        const std::string line = std::string("\n  ") + option + " ";
        EXPECT_NE(help.find(line), std::string::npos) << option;
        // The first and the last match being the same means there is just one. An option that is
        // absent would pass this too, as both searches give npos, so the check above is needed as
        // well.
        EXPECT_EQ(help.find(line), help.rfind(line)) << option;
    }
    std::size_t start = 0;
    // Walks the text line by line; end - start is the length without the newline, so a line of
    // exactly 80 still passes.
    for (std::size_t end; (end = help.find('\n', start)) != std::string::npos; start = end + 1)
        EXPECT_LE(end - start, 80u) << help.substr(start, end - start);
}

struct UsageCase {
    const char* name;
    // "IN" and words that begin with "OUT" are placeholders that the test below replaces;
    // everything else reaches the program as written.
    std::vector<std::string> arguments;
    const char* line;
};

class ConvertUsage : public ConvertProgram, public ::testing::WithParamInterface<UsageCase> { };

TEST_P(ConvertUsage, EndsWithStatusTwoAndOneLineWritingNothing)
{
    std::vector<std::string> arguments;
    // "IN" becomes the path of sample.scr and "OUTa.png" the path of a.png in the temporary
    // directory. Operands that an error line quotes, such as "picture.xyz", are left bare so that
    // the table can spell out the whole line without knowing the directory.
    for (const std::string& argument : GetParam().arguments)
        arguments.push_back(argument == "IN"                    ? file("sample.scr")
                                : argument.rfind("OUT", 0) == 0 ? file(argument.substr(3))
                                                                : argument);
    const CommandResult result = convert(arguments);

    // Status 2 is for a command line that cannot be carried out as given; an input or output that
    // fails gives 1, as in the batch and closed pipe tests.
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.errors,
              std::string("tapix-convert: ") + GetParam().line + " (see tapix-convert --help)\n");
    // Only the input may be left, which shows that the command line was refused before an output
    // was created.
    EXPECT_EQ(filesIn(directory.path()), std::vector<std::string>{"sample.scr"});
}

// Several values lie just past a limit: scale 17, border 8, and "30,0,3,1", whose columns 30 to 32
// run one beyond the last, 31. "CompressedRegion" gives no --compress: the .zx0 extension alone
// has to bring in the same restriction. Shift counts 2, 4 and 8 are accepted in the tables above,
// while 3 is refused here.
INSTANTIATE_TEST_SUITE_P(
    Errors, ConvertUsage,
    ::testing::Values(
        UsageCase{"NoOperands", {}, "an INPUT and an OUTPUT are needed"},
        UsageCase{"OneOperand", {"IN"}, "an INPUT and an OUTPUT are needed"},
        UsageCase{"ThreeOperands", {"IN", "OUTa.scr", "c.scr"}, "too many operands: 'c.scr'"},
        UsageCase{"UnknownOption", {"--shiny", "IN", "OUTa.scr"}, "unknown option '--shiny'"},
        UsageCase{"ShortOption", {"-x", "IN", "OUTa.scr"}, "unknown option '-x'"},
        UsageCase{"MissingValue", {"IN", "OUTa.png", "--scale"}, "option '--scale' needs a value"},
        UsageCase{
            "ScaleZero", {"--scale", "0", "IN", "OUTa.png"}, "bad value '0' for option '--scale'"},
        UsageCase{"ScaleTooLarge",
                  {"--scale=17", "IN", "OUTa.png"},
                  "bad value '17' for option '--scale'"},
        UsageCase{"BadDither",
                  {"--dither", "random", "IN", "OUTa.scr"},
                  "bad value 'random' for option '--dither'"},
        UsageCase{"FlagWithValue",
                  {"--loader=yes", "IN", "OUTa.tap"},
                  "option '--loader' takes no value"},
        UsageCase{"UnknownOutputExtension",
                  {"IN", "picture.xyz"},
                  "unknown output kind of 'picture.xyz' (use .scr .png .tap .tzx .sna .z80 .zx0 "
                  ".asm .spr "
                  ".h .c or .bin, or --to)"},
        UsageCase{"StandardOutputWithoutKind",
                  {"IN", "-"},
                  "standard output needs its kind given with --to"},
        UsageCase{"RegionOffScreen",
                  {"--cells", "30,0,3,1", "IN", "OUTa.bin"},
                  "bad value '30,0,3,1' for option '--cells'"},
        UsageCase{"RegionShort",
                  {"--cells=1,2,3", "IN", "OUTa.bin"},
                  "bad value '1,2,3' for option '--cells'"},
        UsageCase{"OddShifts",
                  {"--shifts", "3", "IN", "OUTa.bin"},
                  "bad value '3' for option '--shifts'"},
        UsageCase{
            "ShiftedCellAttributes",
            {"--shifts", "2", "--attributes", "cells", "IN", "OUTa.bin"},
            "shifted copies take their attributes as a block (use --attributes block or none)"},
        UsageCase{"BinaryC",
                  {"--base", "bin", "IN", "OUTa.h"},
                  "C has no binary numbers (use --base hex or dec)"},
        UsageCase{"CompressedPng",
                  {"--compress", "zx0", "IN", "OUTa.png"},
                  "a compressed screen is written as .zx0, .bin, .asm, .h, .c, or a .tap or .tzx "
                  "with --loader"},
        UsageCase{"CompressedTapeWithoutLoader",
                  {"--compress=zx0", "IN", "OUTa.tap"},
                  "a compressed screen on tape needs --loader to draw it"},
        UsageCase{"CompressedRegion",
                  {"--cells", "0,0,1,1", "IN", "OUTa.zx0"},
                  "--compress packs the whole screen (no --cells, --layout, --mask or --shifts)"},
        UsageCase{"RegionOfAPicture",
                  {"--cells", "0,0,4,4", "IN", "OUTa.png"},
                  "--cells, --layout, --mask and --shifts are for .asm, .h, .c and .bin"},
        UsageCase{"LayoutOfTheListing",
                  {"--layout", "rows", "IN", "OUTa.spr"},
                  "--cells, --layout, --mask and --shifts are for .asm, .h, .c and .bin"},
        UsageCase{"ColumnOrderAlone",
                  {"--rcs", "IN", "OUTa.bin"},
                  "--rcs orders the screen for --compress"},
        UsageCase{"OtherCompressor",
                  {"--compress", "lz4", "IN", "OUTa.bin"},
                  "bad value 'lz4' for option '--compress'"},
        UsageCase{"DecompressorWithInput",
                  {"--decompressor", "IN", "OUTa.asm"},
                  "the decompressor takes an OUTPUT alone"},
        UsageCase{"DecompressorAsPicture",
                  {"--decompressor", "OUTa.png"},
                  "the decompressor is written as .asm or .bin"},
        UsageCase{"BatchWithoutKind",
                  {"--out-dir", "OUTd", "IN"},
                  "--out-dir needs the output kind given with --to"},
        UsageCase{"BatchWithoutInputs",
                  {"--out-dir", "OUTd", "--to", "png"},
                  "--out-dir needs at least one INPUT"},
        UsageCase{"BatchFromStandardInput",
                  {"--out-dir", "OUTd", "--to", "png", "IN", "-"},
                  "--out-dir reads files, not standard input"},
        UsageCase{"BorderTooHigh",
                  {"--border", "8", "IN", "OUTa.sna"},
                  "bad value '8' for option '--border'"}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

}  // namespace

// SPDX-License-Identifier: GPL-2.0-or-later
// tapix-convert as a whole: every output kind against committed files and outside
// programs (ImageMagick, pasmo, the C compiler, Fuse's tzxlist), round trips, and the
// status, line and absence of output of every failure.
#include "support/command_run.h"
#include "support/posix_only.h"
#include "support/sample_screen.h"
#include "support/temporary_directory.h"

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

const std::string Convert = TAPIX_CONVERT;
const std::string GoldenDirectory = std::string(TAPIX_SOURCE_DIR) + "/tests/data/convert/";

// Pixels of a picture as ImageMagick reads them: 8-bit RGB, row by row.
std::string imageMagickPixels(const std::string& file)
{
    const CommandResult read = runCommand({"convert", file, "-depth", "8", "rgb:-"});
    EXPECT_EQ(read.status, 0) << read.errors;
    return read.output;
}

std::vector<std::string> filesIn(const std::string& directory)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class ConvertProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(std::filesystem::exists(Convert)) << Convert;
        writeWholeFile(file("sample.scr"), screenFileOf(sampleScreen()));
    }

    std::string file(const std::string& name) const { return directory.file(name); }

    CommandResult convert(std::vector<std::string> arguments, const std::string& input = {})
    {
        arguments.insert(arguments.begin(), Convert);
        return runCommand(arguments, input);
    }

    // Converts and expects success with nothing on standard error.
    void convertOk(std::vector<std::string> arguments)
    {
        const CommandResult result = convert(std::move(arguments));
        ASSERT_EQ(result.status, 0) << result.errors;
        EXPECT_EQ(result.errors, "");
    }

    TemporaryDirectory directory;
};

// --- Every output kind, byte for byte ---

struct GoldenCase {
    const char* name;
    std::vector<std::string> options;
    const char* output;
};

class ConvertGolden : public ConvertProgram, public ::testing::WithParamInterface<GoldenCase> { };

TEST_P(ConvertGolden, WritesTheCommittedFile)
{
    std::vector<std::string> arguments = GetParam().options;
    arguments.push_back(file("sample.scr"));
    arguments.push_back(file(GetParam().output));
    convertOk(arguments);

    const std::string golden = GoldenDirectory + GetParam().output;
    if (std::getenv("TAPIX_UPDATE_GOLDEN") != nullptr)
        writeWholeFile(golden, readWholeFile(file(GetParam().output)));
    EXPECT_TRUE(readWholeFile(file(GetParam().output)) == readWholeFile(golden))
        << "differs from " << golden;
}

INSTANTIATE_TEST_SUITE_P(
    Outputs, ConvertGolden,
    ::testing::Values(GoldenCase{"Screen", {}, "copy.scr"}, GoldenCase{"Tape", {}, "sample.tap"},
                      GoldenCase{"TapeWithLoader", {"--loader"}, "loaded.tap"},
                      GoldenCase{"Listing", {}, "sample.spr"},
                      GoldenCase{"LinearAssembler", {"--order", "linear"}, "linear.asm"},
                      GoldenCase{"SeparateAssembler", {"--attributes=separate"}, "separate.asm"},
                      GoldenCase{"Raw", {}, "sample.bin"},
                      GoldenCase{"LinearRaw", {"--order=linear"}, "linear.bin"},
                      GoldenCase{"CHeader", {}, "sample.h"},
                      GoldenCase{"CSource", {"--attributes", "separate"}, "separate.c"}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST_F(ConvertProgram, ScreenOutputIsTheInputsFirst6912Bytes)
{
    convertOk({file("sample.scr"), file("out.scr")});
    EXPECT_TRUE(readWholeFile(file("out.scr")) == screenFileOf(sampleScreen()));
}

TEST_F(ConvertProgram, ListingIsTheEditorsSpriteListing)
{
    convertOk({file("sample.scr"), file("out.spr")});
    convertOk({file("sample.scr"), file("out.asm")});
    const std::string listing = spriteListing(sampleScreen());
    EXPECT_TRUE(readWholeFile(file("out.spr")) == listing);
    EXPECT_TRUE(readWholeFile(file("out.asm")) == listing);
}

// --- PNG: ImageMagick's reading of the same .scr, and the palettes ---

TEST_F(ConvertProgram, PngEqualsImageMagicksOwnReadingOfTheScreen)
{
    ASSERT_TRUE(programInstalled("convert"));
    convertOk({file("sample.scr"), file("ours.png")});
    const CommandResult theirs =
        runCommand({"convert", "scr:" + file("sample.scr"), "png:" + file("theirs.png")});
    ASSERT_EQ(theirs.status, 0) << theirs.errors;

    const std::string ours = imageMagickPixels(file("ours.png"));
    ASSERT_EQ(ours.size(), std::size_t{256 * 192 * 3});
    EXPECT_TRUE(ours == imageMagickPixels(file("theirs.png")));
}

struct PaletteCase {
    const char* name;
    std::vector<std::string> options;
    std::uint8_t attribute;
    std::array<std::uint8_t, 3> ink;
    std::array<std::uint8_t, 3> paper;
};

class ConvertPalette : public ConvertProgram, public ::testing::WithParamInterface<PaletteCase> { };

TEST_P(ConvertPalette, DrawsInkAndPaperInItsLevels)
{
    ScreenImage image;
    image.attributes.fill(GetParam().attribute);
    for (int x = 0; x < 8; ++x)
        image.bitmap[static_cast<std::size_t>(x)] = 0xFF;  // the top pixel row is ink
    writeWholeFile(file("one.scr"), screenFileOf(image));
    std::vector<std::string> arguments = GetParam().options;
    arguments.insert(arguments.end(), {file("one.scr"), file("one.png")});
    convertOk(arguments);

    const std::string pixels = imageMagickPixels(file("one.png"));
    ASSERT_EQ(pixels.size(), std::size_t{256 * 192 * 3});
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(static_cast<std::uint8_t>(pixels[c]), GetParam().ink[c]);
        EXPECT_EQ(static_cast<std::uint8_t>(pixels[256 * 3 + c]), GetParam().paper[c]);
    }
}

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

TEST_P(ConvertPngRoundTrip, GivesBackAScreenThatDrawsTheSamePicture)
{
    std::vector<std::string> there = GetParam().options;
    there.insert(there.end(), {file("sample.scr"), file("there.png")});
    convertOk(there);
    convertOk({"--exact", file("there.png"), file("back.scr")});
    std::vector<std::string> again = GetParam().options;
    again.insert(again.end(), {file("back.scr"), file("again.png")});
    convertOk(again);

    EXPECT_TRUE(imageMagickPixels(file("there.png")) == imageMagickPixels(file("again.png")));
}

INSTANTIATE_TEST_SUITE_P(
    Scales, ConvertPngRoundTrip,
    ::testing::Values(RoundTripCase{"Scale1", {}}, RoundTripCase{"Scale3", {"--scale", "3"}},
                      RoundTripCase{"Vga", {"--palette", "vga"}},
                      RoundTripCase{"VgaScale2", {"--palette=vga", "--scale=2"}}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST_F(ConvertProgram, TapeRoundTripGivesBackTheScreenByteForByte)
{
    convertOk({"--loader", file("sample.scr"), file("sample.tap")});
    convertOk({file("sample.tap"), file("back.scr")});
    EXPECT_TRUE(readWholeFile(file("back.scr")) == screenFileOf(sampleScreen()));
}

// --- Outside programs as oracles ---

TEST_F(ConvertProgram, TzxlistListsTheTapeWithGoodChecksums)
{
    ASSERT_TRUE(programInstalled("tzxlist"));
    convertOk({"--loader", file("sample.scr"), file("My Picture.tap")});
    const CommandResult listing = runCommand({"tzxlist", file("My Picture.tap")});
    ASSERT_EQ(listing.status, 0) << listing.errors;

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

struct LayoutCase {
    const char* name;
    std::vector<std::string> options;
};

class ConvertLayout : public ConvertProgram, public ::testing::WithParamInterface<LayoutCase> { };

TEST_P(ConvertLayout, PasmoAndTheCCompilerGiveTheRawBytes)
{
    ASSERT_TRUE(programInstalled("pasmo"));
    ASSERT_TRUE(programInstalled("cc"));
    for (const char* output : {"out.asm", "out.bin", "screen.c", "screen.h"}) {
        std::vector<std::string> arguments = GetParam().options;
        arguments.insert(arguments.end(), {file("sample.scr"), file(output)});
        convertOk(arguments);
    }
    const std::string raw = readWholeFile(file("out.bin"));
    ASSERT_FALSE(raw.empty());

    const CommandResult assembled = runCommand({"pasmo", file("out.asm"), file("pasmo.bin")});
    ASSERT_EQ(assembled.status, 0) << assembled.output << assembled.errors;
    EXPECT_TRUE(readWholeFile(file("pasmo.bin")) == raw);

    // The array dumped by a program built from the .c, and by one including the .h.
    writeWholeFile(file("dump.c"),
                   "#include <stdio.h>\n"
                   "extern const unsigned char screen[];\n"
                   "int main(void) { fwrite(screen, 1, " +
                       std::to_string(raw.size()) + ", stdout); return 0; }\n");
    writeWholeFile(file("dump_header.c"),
                   "#include <stdio.h>\n#include \"screen.h\"\n#include \"screen.h\"\n"
                   "int main(void) { fwrite(screen, 1, sizeof screen, stdout); return 0; }\n");
    for (const auto& sources : {std::vector<std::string>{file("dump.c"), file("screen.c")},
                                std::vector<std::string>{file("dump_header.c")}}) {
        std::vector<std::string> compile = {"cc",      "-std=c99", "-Wall",
                                            "-Werror", "-o",       file("dump")};
        compile.insert(compile.end(), sources.begin(), sources.end());
        const CommandResult built = runCommand(compile);
        ASSERT_EQ(built.status, 0) << built.errors;
        const CommandResult dumped = runCommand({file("dump")});
        ASSERT_EQ(dumped.status, 0);
        EXPECT_TRUE(dumped.output == raw) << sources.front();
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, ConvertLayout,
                         ::testing::Values(LayoutCase{"CellsWithColourBytes", {}},
                                           LayoutCase{"CellsThenAttributes",
                                                      {"--attributes", "separate"}},
                                           LayoutCase{"LinearRows", {"--order", "linear"}}),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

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
    EXPECT_EQ(static_cast<std::uint8_t>(cells[cell * 9 + 3]), image.bitmap[19 * 32 + 5]);
    EXPECT_EQ(static_cast<std::uint8_t>(apart[cell * 8 + 3]), image.bitmap[19 * 32 + 5]);
    EXPECT_EQ(static_cast<std::uint8_t>(linear[19 * 32 + 5]), image.bitmap[19 * 32 + 5]);
    // The attribute of cell 69 is 69 * 5 = 0x59: paper 3 (magenta), ink 1 (blue), bright.
    // The listing's colour byte: PC magenta 5 and blue 1, both plus 8.
    EXPECT_EQ(static_cast<std::uint8_t>(cells[cell * 9 + 8]), 0xD9);
    EXPECT_EQ(static_cast<std::uint8_t>(apart[6144 + cell]), 0x59);
    EXPECT_EQ(static_cast<std::uint8_t>(linear[6144 + cell]), 0x59);
}

// --- Standard streams ---

TEST_F(ConvertProgram, DashReadsStandardInputAndWritesStandardOutput)
{
    const CommandResult result =
        convert({"--to", "scr", "-", "-"}, readWholeFile(file("sample.scr")));
    ASSERT_EQ(result.status, 0) << result.errors;
    EXPECT_TRUE(result.output == screenFileOf(sampleScreen()));

    const CommandResult png = convert({"--to=png", file("sample.scr"), "-"});
    ASSERT_EQ(png.status, 0) << png.errors;
    writeWholeFile(file("piped.png"), png.output);
    convertOk({file("sample.scr"), file("direct.png")});
    EXPECT_TRUE(imageMagickPixels(file("piped.png")) == imageMagickPixels(file("direct.png")));
}

TEST_F(ConvertProgram, TapeAndArrayOnStandardOutputAreNamedScreen)
{
    const CommandResult tape = convert({"--to", "tap", file("sample.scr"), "-"});
    ASSERT_EQ(tape.status, 0);
    EXPECT_EQ(tape.output.substr(4, 10), "screen    ");
    const CommandResult array = convert({"--to", "c", file("sample.scr"), "-"});
    ASSERT_EQ(array.status, 0);
    EXPECT_EQ(array.output.rfind("const unsigned char screen[6912] = {", 0), 0u);
}

#if TAPIX_POSIX_MACHINERY
TEST_F(ConvertProgram, StandardOutputNamedAsAFileIsWrittenIntoAndNotReplaced)
{
    const CommandResult result = convert({"--to", "scr", file("sample.scr"), "/dev/stdout"});
    ASSERT_EQ(result.status, 0) << result.errors;
    EXPECT_TRUE(result.output == screenFileOf(sampleScreen()));
}

// The converter writing into a pipe whose reading end is already closed.
CommandResult convertIntoClosedPipe(const std::vector<std::string>& arguments)
{
    int output[2];
    int errors[2];
    if (pipe(output) != 0 || pipe(errors) != 0) {
        return {};
    }
    close(output[0]);
    const pid_t child = fork();
    if (child == 0) {
        dup2(output[1], STDOUT_FILENO);
        dup2(errors[1], STDERR_FILENO);
        std::vector<char*> argv;
        for (const std::string& argument : arguments) {
            argv.push_back(const_cast<char*>(argument.c_str()));
        }
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(output[1]);
    close(errors[1]);
    CommandResult result;
    char chunk[4096];
    for (ssize_t got; (got = read(errors[0], chunk, sizeof chunk)) > 0;) {
        result.errors.append(chunk, static_cast<std::size_t>(got));
    }
    close(errors[0]);
    int status = 0;
    waitpid(child, &status, 0);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

TEST_F(ConvertProgram, AClosedOutputPipeEndsWithStatusOneAndALine)
{
    for (const char* output : {"-", "/dev/stdout"}) {
        SCOPED_TRACE(output);
        const CommandResult result =
            convertIntoClosedPipe({Convert, "--to", "scr", file("sample.scr"), output});
        EXPECT_EQ(result.status, 1);
        const std::string label = output == std::string("-") ? "standard output" : "/dev/stdout";
        EXPECT_EQ(result.errors, "tapix-convert: '" + label + "': cannot write: Broken pipe\n");
    }
}
#endif

// --- Help, version and usage errors ---

TEST_F(ConvertProgram, HelpAndVersionEndWithStatusZero)
{
    const CommandResult help = convert({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.output.rfind("Usage: tapix-convert [OPTIONS] INPUT OUTPUT\n", 0), 0u);
    const CommandResult version = convert({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.output, "tapix-convert " TAPIX_PROJECT_VERSION "\n");
}

struct UsageCase {
    const char* name;
    std::vector<std::string> arguments;
    const char* line;
};

class ConvertUsage : public ConvertProgram, public ::testing::WithParamInterface<UsageCase> { };

TEST_P(ConvertUsage, EndsWithStatusTwoAndOneLineWritingNothing)
{
    std::vector<std::string> arguments;
    for (const std::string& argument : GetParam().arguments)
        arguments.push_back(argument == "IN"                    ? file("sample.scr")
                                : argument.rfind("OUT", 0) == 0 ? file(argument.substr(3))
                                                                : argument);
    const CommandResult result = convert(arguments);

    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.errors,
              std::string("tapix-convert: ") + GetParam().line + " (see tapix-convert --help)\n");
    EXPECT_EQ(filesIn(directory.path()), std::vector<std::string>{"sample.scr"});
}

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
        UsageCase{
            "UnknownOutputExtension",
            {"IN", "picture.xyz"},
            "unknown output kind of 'picture.xyz' (use .scr .png .tap .asm .spr .h .c or .bin, or "
            "--to)"},
        UsageCase{"StandardOutputWithoutKind",
                  {"IN", "-"},
                  "standard output needs its kind given with --to"}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

}  // namespace

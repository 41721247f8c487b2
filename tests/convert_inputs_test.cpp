// SPDX-License-Identifier: GPL-2.0-or-later
// Snapshots and tapes built here from their published layouts, pictures and screens of
// every length, and the inputs that cannot be converted.
#include "support/byte_difference.h"
#include "support/command_run.h"
#include "support/posix_only.h"
#include "support/sample_screen.h"
#include "support/screen_printing.h"
#include "support/temporary_directory.h"

#include "codecs/input_decoding.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

const std::string Convert = TAPIX_CONVERT;
constexpr std::size_t RamBytes = 49152;  // 16384..65535
constexpr std::size_t PageBytes = 16384;

Bytes sampleFile()
{
    const ScreenFileData screen = encodeScreen(sampleScreen());
    return {screen.begin(), screen.end()};
}

// The 48K memory from 16384: the sample screen first, then a pattern with long runs and
// lone 0xED bytes, which the .z80 compression treats specially.
Bytes sampleRam()
{
    Bytes ram(RamBytes);
    for (std::size_t i = 0; i < ram.size(); ++i)
        ram[i] = static_cast<std::uint8_t>((i / 100) % 3 == 0 ? 0xED : (i / 37) & 0xFF);
    const Bytes screen = sampleFile();
    std::copy(screen.begin(), screen.end(), ram.begin());
    return ram;
}

void appendWord(Bytes& bytes, int word)
{
    bytes.push_back(static_cast<std::uint8_t>(word & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>(word >> 8));
}

// .sna: 27 bytes of registers, then the memory; the program counter is on the stack.
Bytes snaSnapshot()
{
    Bytes sna(27, 0);
    sna[23] = 0x00;  // SP = 0xFF00
    sna[24] = 0xFF;
    sna[25] = 1;  // interrupt mode
    Bytes ram = sampleRam();
    ram[0xFF00 - 16384] = 0x00;
    ram[0xFF01 - 16384] = 0x80;
    sna.insert(sna.end(), ram.begin(), ram.end());
    return sna;
}

// The .z80 run-length scheme: ED ED count byte for runs of five or more (two or more of
// ED), and the byte after a lone ED never starts a run.
Bytes z80Compressed(const Bytes& data)
{
    Bytes out;
    std::size_t i = 0;
    bool afterLoneEd = false;
    while (i < data.size()) {
        const std::uint8_t b = data[i];
        std::size_t run = 1;
        while (i + run < data.size() && data[i + run] == b && run < 255)
            ++run;
        if (!afterLoneEd && (run >= 5 || (b == 0xED && run >= 2))) {
            out.insert(out.end(), {0xED, 0xED, static_cast<std::uint8_t>(run), b});
            i += run;
            afterLoneEd = false;
        } else {
            out.push_back(b);
            afterLoneEd = b == 0xED;
            ++i;
        }
    }
    return out;
}

Bytes z80Header(int programCounter, bool compressed)
{
    Bytes header(30, 0);
    header[6] = static_cast<std::uint8_t>(programCounter & 0xFF);
    header[7] = static_cast<std::uint8_t>(programCounter >> 8);
    header[8] = 0x00;  // SP
    header[9] = 0xFF;
    header[12] = compressed ? 0x20 : 0x00;
    return header;
}

// Version 1: one compressed block of the 48K, then the end marker 00 ED ED 00. Memory
// that ends in zeros ends in a run ED ED n 00, whose 00 starts the first end marker.
Bytes z80Version1(bool endingInZeros = false)
{
    Bytes z80 = z80Header(0x8000, true);
    Bytes ram = sampleRam();
    if (endingInZeros)
        std::fill(ram.end() - 100, ram.end(), std::uint8_t{0});
    const Bytes data = z80Compressed(ram);
    z80.insert(z80.end(), data.begin(), data.end());
    z80.insert(z80.end(), {0x00, 0xED, 0xED, 0x00});
    return z80;
}

// A version 2 or 3 block: its length (0xFFFF, stored whole), its page, its bytes.
Bytes z80Block(int page, const Bytes& data, bool storeWhole)
{
    Bytes block;
    const Bytes stored = storeWhole ? data : z80Compressed(data);
    appendWord(block, storeWhole ? 0xFFFF : static_cast<int>(stored.size()));
    block.push_back(static_cast<std::uint8_t>(page));
    block.insert(block.end(), stored.begin(), stored.end());
    return block;
}

// Versions 2 (23 more header bytes) and 3 (54) of a machine (0: 48K, 1: 48K with
// Interface 1), then the blocks.
Bytes z80WithBlocks(int extraHeader, std::initializer_list<Bytes> blocks, int hardware = 0)
{
    Bytes z80 = z80Header(0, false);
    appendWord(z80, extraHeader);
    Bytes extra(static_cast<std::size_t>(extraHeader), 0);
    extra[0] = 0x00;  // PC
    extra[1] = 0x80;
    extra[2] = static_cast<std::uint8_t>(hardware);
    z80.insert(z80.end(), extra.begin(), extra.end());
    for (const Bytes& block : blocks)
        z80.insert(z80.end(), block.begin(), block.end());
    return z80;
}

Bytes sampleRamPage(std::size_t index)
{
    const Bytes ram = sampleRam();
    return Bytes(ram.begin() + static_cast<long>(index * PageBytes),
                 ram.begin() + static_cast<long>((index + 1) * PageBytes));
}

// Pages 8, 4 and 5 of a 48K machine (16384, 32768, 49152), compressed or, in version 3,
// stored whole.
Bytes z80Version(int extraHeader, bool storeWhole)
{
    return z80WithBlocks(extraHeader,
                         {z80Block(8, sampleRamPage(0), storeWhole),
                          z80Block(4, sampleRamPage(1), storeWhole),
                          z80Block(5, sampleRamPage(2), storeWhole)});
}

// With Interface 1 the library takes page 1 as the interface's ROM; given twice.
Bytes z80WithInterfaceRomTwice()
{
    return z80WithBlocks(
        54,
        {z80Block(1, Bytes(PageBytes, 0x11), false), z80Block(1, Bytes(PageBytes, 0x22), false),
         z80Block(8, sampleRamPage(0), false), z80Block(4, sampleRamPage(1), false),
         z80Block(5, sampleRamPage(2), false)},
        1);
}

void appendChunk(Bytes& szx, const char* id, const Bytes& data)
{
    szx.insert(szx.end(), id, id + 4);
    appendWord(szx, static_cast<int>(data.size() & 0xFFFF));
    appendWord(szx, static_cast<int>(data.size() >> 16));
    szx.insert(szx.end(), data.begin(), data.end());
}

// zlib's stream of `data` (at most 65535 bytes) in one stored block, as a deflater may
// write what does not shrink.
Bytes zlibStored(const Bytes& data)
{
    Bytes stream = {0x78, 0x01, 0x01};
    appendWord(stream, static_cast<int>(data.size()));
    appendWord(stream, static_cast<int>(~data.size() & 0xFFFF));
    stream.insert(stream.end(), data.begin(), data.end());
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t byte : data) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    for (int shift = 24; shift >= 0; shift -= 8)
        stream.push_back(static_cast<std::uint8_t>(((b << 16 | a) >> shift) & 0xFF));
    return stream;
}

// A RAMP chunk's body: flags (bit 0, packed with zlib), the page, its bytes.
Bytes rampChunk(int page, const Bytes& data, bool packed)
{
    Bytes chunk;
    appendWord(chunk, packed ? 1 : 0);
    chunk.push_back(static_cast<std::uint8_t>(page));
    const Bytes stored = packed ? zlibStored(data) : data;
    chunk.insert(chunk.end(), stored.begin(), stored.end());
    return chunk;
}

// .szx: "ZXST", version 1.4, a 48K machine, and the given RAMP chunks.
Bytes szxWith(std::initializer_list<Bytes> ramps)
{
    Bytes szx = {'Z', 'X', 'S', 'T', 1, 4, 1, 0};
    for (const Bytes& ramp : ramps)
        appendChunk(szx, "RAMP", ramp);
    return szx;
}

// Pages 5, 2 and 0, stored as they are or packed; without them it holds no memory.
Bytes szxSnapshot(bool withMemory, bool packed = false)
{
    if (!withMemory)
        return szxWith({});
    return szxWith({rampChunk(5, sampleRamPage(0), packed), rampChunk(2, sampleRamPage(1), packed),
                    rampChunk(0, sampleRamPage(2), packed)});
}

// The screen's page twice, a blank one and then the sample, the last being the one read,
// after a page that no Spectrum has.
Bytes szxRepeatingItsScreen()
{
    return szxWith({rampChunk(40, Bytes(PageBytes, 0x55), true),
                    rampChunk(5, Bytes(PageBytes, 0), true), rampChunk(5, sampleRamPage(0), true)});
}

// One .tap block: length, flag, bytes, XOR checksum.
Bytes tapBlock(std::uint8_t flag, const Bytes& data)
{
    Bytes block;
    appendWord(block, static_cast<int>(data.size() + 2));
    block.push_back(flag);
    std::uint8_t checksum = flag;
    for (std::uint8_t b : data)
        checksum ^= b;
    block.insert(block.end(), data.begin(), data.end());
    block.push_back(checksum);
    return block;
}

Bytes tapHeader(std::uint8_t type, int length, int start)
{
    Bytes header = {type, 'n', 'a', 'm', 'e', ' ', ' ', ' ', ' ', ' ', ' '};
    appendWord(header, length);
    appendWord(header, start);
    appendWord(header, 32768);
    return tapBlock(0x00, header);
}

Bytes concatenated(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// A program, some other code, then the screen loaded at 16384.
Bytes tapWithScreenThird()
{
    return concatenated({tapHeader(0, 4, 10), tapBlock(0xFF, {1, 2, 3, 4}), tapHeader(3, 3, 32768),
                         tapBlock(0xFF, {9, 9, 9}), tapHeader(3, 6912, 16384),
                         tapBlock(0xFF, sampleFile())});
}

// The .tzx form: signature, version 1.20, the same blocks as standard speed data (ID 10h:
// pause in ms, length, the block as on a .tap without its length).
Bytes tzxOf(const Bytes& tap)
{
    Bytes tzx = {'Z', 'X', 'T', 'a', 'p', 'e', '!', 0x1A, 1, 20};
    std::size_t at = 0;
    while (at + 2 <= tap.size()) {
        const std::size_t length = tap[at] | tap[at + 1] << 8;
        tzx.push_back(0x10);
        appendWord(tzx, 1000);
        tzx.insert(tzx.end(), tap.begin() + static_cast<long>(at),
                   tap.begin() + static_cast<long>(at + 2 + length));
        at += 2 + length;
    }
    return tzx;
}

// The tape of tapWithScreenThird packed by the bzip2 program.
Bytes bzip2OfTape()
{
    const Bytes tape = tapWithScreenThird();
    const CommandResult packed = runCommand({"bzip2", "-c"}, std::string(tape.begin(), tape.end()));
    return Bytes(packed.output.begin(), packed.output.end());
}

struct GoodInput {
    const char* name;
    const char* fileName;
    Bytes (*build)();
};

class ConvertInputs : public ::testing::TestWithParam<GoodInput> { };

TEST_P(ConvertInputs, GiveTheScreenAt16384)
{
    const Bytes bytes = GetParam().build();
    ScreenImage image;
    std::string reason;

    ASSERT_TRUE(decodeInputToScreen(bytes, GetParam().fileName, image, reason)) << reason;
    EXPECT_EQ(image, sampleScreen());
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, ConvertInputs,
    ::testing::Values(
        GoodInput{"Sna", "game.sna", snaSnapshot},
        GoodInput{"Z80Version1Compressed", "game.z80",
                  [] {
                      return z80Version1();
                  }},
        GoodInput{"Z80Version1EndingInZeros", "game.z80",
                  [] {
                      return z80Version1(true);
                  }},
        GoodInput{"Z80Version2", "game.Z80",
                  [] {
                      return z80Version(23, false);
                  }},
        GoodInput{"Z80Version3Compressed", "game.z80",
                  [] {
                      return z80Version(54, false);
                  }},
        GoodInput{"Z80Version3Whole", "game.z80",
                  [] {
                      return z80Version(54, true);
                  }},
        GoodInput{"Z80WithInterfaceRomTwice", "game.z80", z80WithInterfaceRomTwice},
        GoodInput{"SzxBySignature", "no-extension",
                  [] {
                      return szxSnapshot(true);
                  }},
        GoodInput{"SzxPacked", "game.szx",
                  [] {
                      return szxSnapshot(true, true);
                  }},
        // Found by fuzzing: the memory of the first screen page was lost.
        GoodInput{"SzxRepeatingItsScreen", "game.szx", szxRepeatingItsScreen},
        GoodInput{"SzxWithRegistersCutShort", "game.szx",
                  [] {
                      Bytes szx = szxSnapshot(true);
                      appendChunk(szx, "Z80R", Bytes(3, 0));
                      return szx;
                  }},
        GoodInput{
            "TapWithHeader", "game.tap",
            [] {
                return concatenated({tapHeader(3, 6912, 16384), tapBlock(0xFF, sampleFile())});
            }},
        GoodInput{"TapScreenAfterOtherBlocks", "game.tap", tapWithScreenThird},
        GoodInput{"TapHeaderless", "game.tap",
                  [] {
                      return tapBlock(0xFF, sampleFile());
                  }},
        GoodInput{
            "TapScreenOfOtherAddressButItsLength", "game.tap",
            [] {
                return concatenated({tapHeader(3, 6912, 40000), tapBlock(0xFF, sampleFile())});
            }},
        GoodInput{"TzxBySignature", "tape.bin",
                  [] {
                      return tzxOf(tapWithScreenThird());
                  }},
        GoodInput{"TapPackedWithBzip2", "game.tap", bzip2OfTape}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST(ConvertScreens, AnyOtherFileIsReadByTheScreenFileRule)
{
    const std::string text = "Not a picture at all\n";
    Bytes expected(6912, 0xFF);
    std::copy(text.begin(), text.end(), expected.begin());
    const struct {
        std::string name;
        Bytes bytes;
        Bytes screen;
    } cases[] = {
        {"empty.scr", {}, Bytes(6912, 0xFF)},
        {"notes.txt", Bytes(text.begin(), text.end()), expected},
        {"long.scr", concatenated({sampleFile(), Bytes(100, 0x11)}), sampleFile()},
        {"sample.scr", sampleFile(), sampleFile()},
        // A screen that starts like a BMP but is not one still loads as a screen.
        {"bm.scr",
         concatenated(
             {{'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 40, 0, 0, 0}, Bytes(6894, 0x42)}),
         concatenated(
             {{'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 40, 0, 0, 0}, Bytes(6894, 0x42)})},
    };
    for (const auto& c : cases) {
        ScreenImage image;
        std::string reason;
        ASSERT_TRUE(decodeInputToScreen(c.bytes, c.name, image, reason)) << c.name << reason;
        const ScreenFileData encoded = encodeScreen(image);
        EXPECT_EQ(byteDifference(encoded, c.screen), "") << c.name;
    }
}

// A 128K .sna: the 48K part (pages 5, 2 and the page at 49152), the program counter, the
// paging port and TR-DOS, then the other pages in order. Page 5 holds a blank screen and
// page 7 the sample, so the port's shadow-screen bit tells which one shows.
Bytes sna128(std::uint8_t port)
{
    Bytes sna = snaSnapshot();
    std::fill(sna.begin() + 27, sna.begin() + 27 + 6912, std::uint8_t{0});
    appendWord(sna, 0x8000);
    sna.push_back(port);
    sna.push_back(0);
    const Bytes screen = sampleFile();
    for (int page : {1, 3, 4, 6, 7}) {
        Bytes data(PageBytes, static_cast<std::uint8_t>(page));
        if (page == 7)
            std::copy(screen.begin(), screen.end(), data.begin());
        sna.insert(sna.end(), data.begin(), data.end());
    }
    return sna;
}

TEST(ConvertSnapshots, A128KSnapshotShowsTheScreenItsPagingPortSelects)
{
    const Bytes blank(6912, 0);
    const struct {
        std::uint8_t port;
        Bytes screen;
    } cases[] = {{0x00, blank}, {0x08, sampleFile()}, {0x18, sampleFile()}};
    for (const auto& c : cases) {
        ScreenImage image;
        std::string reason;
        ASSERT_TRUE(decodeInputToScreen(sna128(c.port), "game.sna", image, reason)) << reason;
        const ScreenFileData encoded = encodeScreen(image);
        EXPECT_EQ(byteDifference(encoded, c.screen), "") << int{c.port};
    }
}

TEST(ConvertSnapshots, AZ80WhoseRegistersLookLikeAJpegIsStillASnapshot)
{
    // A = FF, F = D8, BC = E0FF: the first four bytes of a JFIF file.
    Bytes z80 = z80Version1();
    z80[0] = 0xFF;
    z80[1] = 0xD8;
    z80[2] = 0xFF;
    z80[3] = 0xE0;
    ScreenImage image;
    std::string reason;
    ASSERT_TRUE(decodeInputToScreen(z80, "game.z80", image, reason)) << reason;
    EXPECT_EQ(image, sampleScreen());
}

#if TAPIX_POSIX_MACHINERY
// Snapshots and tapes piped in carry no name: their content tells them from a screen.
TEST(ConvertStandardInput, TellsSnapshotsAndTapesFromAScreenByTheirContent)
{
    const struct {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"sna", snaSnapshot()},           {"sna 128K", sna128(0x08)},
        {"z80 version 1", z80Version1()}, {"z80 version 3", z80Version(54, false)},
        {"tap", tapWithScreenThird()},    {"tap headerless", tapBlock(0xFF, sampleFile())},
        {"screen", sampleFile()},
    };
    for (const auto& c : cases) {
        const CommandResult result = runCommand({Convert, "--to", "scr", "-", "-"},
                                                std::string(c.bytes.begin(), c.bytes.end()));
        ASSERT_EQ(result.status, 0) << c.name << result.errors;
        EXPECT_EQ(byteDifference(result.output, screenFileOf(sampleScreen())), "") << c.name;
        EXPECT_EQ(result.errors, "") << c.name;
    }
}
#endif

// A tape screen cut short still converts, the missing bytes read as a short screen file
// reads, and says so.
TEST(ConvertTapes, AShortScreenBlockConvertsWithAWarning)
{
    TemporaryDirectory directory;
    const Bytes screen = sampleFile();
    const struct {
        const char* name;
        Bytes tape;
        std::size_t kept;
        std::string warning;
    } cases[] = {
        {"promised 6912, given 100",
         concatenated({tapHeader(3, 6912, 16384),
                       tapBlock(0xFF, Bytes(screen.begin(), screen.begin() + 100))}),
         100,
         "the screen block holds 100 of its 6912 bytes; the rest is read as a short screen file"},
        {"bitmap only",
         concatenated({tapHeader(3, 6144, 16384),
                       tapBlock(0xFF, Bytes(screen.begin(), screen.begin() + 6144))}),
         6144,
         "the screen block holds 6144 of its 6912 bytes; the rest is read as a short screen file"},
    };
    for (const auto& c : cases) {
        const std::string tape = directory.file("short.tap");
        writeWholeFile(tape, std::string(c.tape.begin(), c.tape.end()));
        const CommandResult result = runCommand({Convert, tape, directory.file("out.scr")});
        ASSERT_EQ(result.status, 0) << c.name << result.errors;
        EXPECT_EQ(result.errors, "tapix-convert: '" + tape + "': warning: " + c.warning + "\n")
            << c.name;
        ScreenImage expected =
            decodeScreen(Bytes(screen.begin(), screen.begin() + static_cast<long>(c.kept)));
        EXPECT_EQ(byteDifference(readWholeFile(directory.file("out.scr")), screenFileOf(expected)),
                  "")
            << c.name;
    }
}

// --- Inputs that cannot be converted, through the program ---

struct BadInput {
    const char* name;
    const char* fileName;  // empty: the directory itself
    std::string contents;
    bool create;
    const char* why;
    std::string (*make)() = nullptr;  // makes the contents when the test runs
};

std::string textOf(const Bytes& bytes)
{
    return {bytes.begin(), bytes.end()};
}

class ConvertRefuses : public ::testing::TestWithParam<BadInput> { };

TEST_P(ConvertRefuses, WithStatusOneAndALineAndNoOutput)
{
    TemporaryDirectory directory;
    const std::string input =
        GetParam().fileName[0] == '\0' ? directory.path() : directory.file(GetParam().fileName);
    if (GetParam().create)
        writeWholeFile(input, GetParam().make != nullptr ? GetParam().make() : GetParam().contents);

    const CommandResult result = runCommand({Convert, input, directory.file("out.png")});

    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.errors, "tapix-convert: '" + input + "': " + GetParam().why + "\n");
    EXPECT_FALSE(std::filesystem::exists(directory.file("out.png")));
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(directory.path()))
        ++entries;
    EXPECT_EQ(entries, GetParam().create ? 1u : 0u);
}

std::string truncatedPng()
{
    TemporaryDirectory directory;
    runCommand({"convert", "-size", "64x48", "gradient:red-blue", directory.file("g.png")});
    const std::string png = readWholeFile(directory.file("g.png"));
    return png.substr(0, png.size() / 2);
}

#if TAPIX_POSIX_MACHINERY
// A picture ImageMagick makes of its wizard, in the form the file name asks for.
std::string madePicture(const std::string& name, const std::vector<std::string>& extra = {})
{
    TemporaryDirectory directory;
    std::vector<std::string> make = {"convert", "logo:", "-resize", "20%"};
    make.insert(make.end(), extra.begin(), extra.end());
    make.push_back(directory.file(name));
    runCommand(make);
    return readWholeFile(directory.file(name));
}

std::string firstHalf(const std::string& bytes)
{
    return bytes.substr(0, bytes.size() / 2);
}

// An 8x8 JPEG whose frame header promises 4096x4096.
std::string jpegPromisingMore()
{
    TemporaryDirectory directory;
    runCommand({"convert", "-size", "8x8", "xc:#C00000", directory.file("small.jpg")});
    std::string jpeg = readWholeFile(directory.file("small.jpg"));
    const std::size_t frame = jpeg.find("\xFF\xC0");
    // Where ImageMagick is missing (under Wine) the tests using this are left out.
    if (frame != std::string::npos && frame + 9 <= jpeg.size()) {
        jpeg.replace(frame + 5, 4, std::string("\x10\x00\x10\x00", 4));
    }
    return jpeg;
}

// An RLE BMP with a literal run of 255 pixels put in the middle of its 128-pixel rows.
std::string damagedRleBmp()
{
    std::string bmp = madePicture("bmp3:w.bmp", {"-type", "palette", "-compress", "RLE"});
    bmp.replace(bmp.size() / 2, 4, std::string("\0\xFF\xFF\xFF", 4));
    return bmp;
}

constexpr const char* CutShort = "cut short: its data ends early (--partial reads what there is)";

const BadInput CutPictures[] = {
    {"HalfAJpeg", "half.jpg", "", true, CutShort,
     [] {
         return firstHalf(madePicture("w.jpg"));
     }},
    {"JpegPromisingMore", "more.jpg", "", true, CutShort, jpegPromisingMore},
    {"HalfAGif", "half.gif", "", true, CutShort,
     [] {
         return firstHalf(madePicture("w.gif"));
     }},
    {"RleBmpRunningPastItsRow", "run.bmp", "", true, CutShort, damagedRleBmp},
};

TEST(ConvertPartial, ReadsWhatThereIsOfACutPicture)
{
    for (const BadInput& cut : CutPictures) {
        TemporaryDirectory directory;
        writeWholeFile(directory.file(cut.fileName), cut.make());
        const CommandResult result = runCommand(
            {Convert, "--partial", directory.file(cut.fileName), directory.file("out.scr")});
        EXPECT_EQ(result.status, 0) << cut.name << result.errors;
        EXPECT_EQ(readWholeFile(directory.file("out.scr")).size(), 6912u) << cut.name;
    }
}
#endif

INSTANTIATE_TEST_SUITE_P(
    Inputs, ConvertRefuses,
    ::testing::Values(
        BadInput{"Missing", "missing.png", "", false, "cannot read: No such file or directory"},
        BadInput{"Directory", "", "", false, "cannot read: Is a directory"},
        BadInput{"TruncatedPng", "cut.png", truncatedPng(), true,
                 "not a readable image (its header is damaged or cut short)"},
        // Found by fuzzing: the declared size's product overflowed.
        BadInput{"HugePng", "huge.png",
                 std::string("\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR\xEA\x0C\x3D\x0D\xB1\x48\x44\x31"
                             "\x08\x02\0\0\0\0\0\0\0\0\0\0\0IEND\xAE\x42\x60\x82",
                             45),
                 true, "image of 3926670605x2974303281 pixels is empty or too large"},
        // Found by fuzzing: a chunk running past the end kept libpng reading for ever.
        BadInput{"PngChunkPastTheEnd", "endless.png",
                 std::string(
                     "\x89\x50\x4E\x47\x0D\x0A\x1A\x0A\x00\x00\x00\x0D\x49\x48\x44\x52\x00\x00\x00"
                     "\x10\x00\x00\x00\x0C\x10\x02\x00\x00\x00\xB4\x15\x76\x95\x00\x00\x00\x04\x67"
                     "\x41\x4D\x41\x00\x00\xB1\x8F\x0B\xFC\x61\x05\x00\x00\x00\x20\x63\x48\x52\x4D"
                     "\x2B\x30\x30\x93\xF9\x46\xC4\x00\x00\x00\x00\x49\x45\x4E\x44\xAE\x42\x60\x82",
                     76),
                 true, "not a readable image (its header is damaged or cut short)"},
        BadInput{"PngHeaderOnly", "header.png", "\x89PNG\r\n\x1A\n", true,
                 "not a readable image (its header is damaged or cut short)"},
        BadInput{"SnaTooShort", "short.sna", std::string(100, '\0'), true,
                 "not a readable snapshot: libspectrum_sna_identify: unknown length"},
        BadInput{"Z80TooShort", "short.z80", std::string(20, '\0'), true,
                 "not a readable snapshot: its header is cut short"},
        BadInput{"Z80SecondHeaderCutShort", "short.z80",
                 textOf(z80Version(54, false)).substr(0, 40), true,
                 "not a readable snapshot: its header is cut short"},
        BadInput{"Z80OfAnUnknownVersion", "other.z80", std::string(33, '\0'), true,
                 "not a readable snapshot: libspectrum_read_z80_header: unknown header length 0"},
        BadInput{"SzxWithoutMemory", "empty.szx", textOf(szxSnapshot(false)), true,
                 "the snapshot holds no memory at 16384"},
        // A packed page that unpacks short was read past its end, as was a block whose
        // last run or whose header is cut short.
        BadInput{"Z80ScreenUnpackingShort", "short.z80",
                 textOf(z80WithBlocks(54, {z80Block(8, Bytes(10, 0x42), false)})), true,
                 "not a readable snapshot: its page 8 unpacks to 10 of 16384 bytes"},
        BadInput{"Z80Version1UnpackingShort", "short.z80",
                 textOf(concatenated({z80Header(0x8000, true), {0x42, 0x00, 0xED, 0xED, 0x00}})),
                 true, "not a readable snapshot: its memory unpacks to 1 of 49152 bytes"},
        BadInput{"Z80RunCutShort", "cut.z80",
                 textOf(concatenated({z80WithBlocks(54, {}), {2, 0, 8, 0xED, 0xED}})), true,
                 "not a readable snapshot: its page 8 is cut short"},
        BadInput{"Z80BlockHeaderCutShort", "cut.z80",
                 textOf(concatenated({z80Version(54, false), {0x10}})), true,
                 "not a readable snapshot: its last block is cut short"},
        BadInput{"SzxScreenUnpackingShort", "short.szx",
                 textOf(szxWith({rampChunk(5, Bytes(100, 0x42), true)})), true,
                 "not a readable snapshot: its page 5 unpacks to 100 of 16384 bytes"},
        BadInput{"TapTooShort", "short.tap", std::string("\x13\x00\x00\x03", 4), true,
                 "not a readable tape: libspectrum_tap_read: not enough data in buffer"},
        BadInput{"TapWithoutScreen", "program.tap",
                 textOf(concatenated({tapHeader(0, 4, 10), tapBlock(0xFF, {1, 2, 3, 4})})), true,
                 "the tape holds no screen (no code block of 6912 bytes or at 16384)"},
        BadInput{"TzxTooShort", "short.tzx", "ZXTape!\x1A\x01", true,
                 "not a readable tape: libspectrum_tzx_create: not enough data in buffer"},
        // Found by fuzzing: the library's own unpacking never returned on a cut stream.
        BadInput{"CutBzip2Tape", "cut.tap", "BZh", true,
                 "not a readable tape: its bzip2 packing is damaged or cut short"},
        BadInput{"CutBzip2Snapshot", "cut.sna", "BZh91AY&SY", true,
                 "not a readable snapshot: its bzip2 packing is damaged or cut short"}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

#if TAPIX_POSIX_MACHINERY
INSTANTIATE_TEST_SUITE_P(CutPictures, ConvertRefuses, ::testing::ValuesIn(CutPictures),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });
#endif

TEST(ConvertExact, RefusesAPictureThatIsNotAScreenListingItsCells)
{
    TemporaryDirectory directory;
    // Two cells in the top row hold three colours each; the rest is one colour.
    ASSERT_EQ(
        runCommand({"convert", "-size", "256x192", "xc:#0000C0", "-fill", "#C00000", "-draw",
                    "point 9,0", "-fill", "#00C000", "-draw", "point 10,0", "-draw", "point 250,7",
                    "-fill", "#C000C0", "-draw", "point 251,7", directory.file("three.png")})
            .status,
        0);

    const CommandResult result =
        runCommand({Convert, "--exact", directory.file("three.png"), directory.file("out.scr")});

    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.errors,
              "tapix-convert: '" + directory.file("three.png") +
                  "': not exact: 2 cells hold more than two colours of one "
                  "attribute: 1,0 31,0\n");
    EXPECT_FALSE(std::filesystem::exists(directory.file("out.scr")));
}

}  // namespace

#if TAPIX_POSIX_MACHINERY
namespace {

TEST(ConvertScreenshots, AnEmulatorsWindowGivesBackTheScreenExactly)
{
    TemporaryDirectory directory;
    writeWholeFile(directory.file("screen.scr"), screenFileOf(sampleScreen()));
    ASSERT_EQ(runCommand({Convert, "--scale", "2", directory.file("screen.scr"),
                          directory.file("screen.png")})
                  .status,
              0);
    // What the picture alone reads as, exactly.
    ASSERT_EQ(runCommand({Convert, "--exact", directory.file("screen.png"),
                          directory.file("screen-alone.scr")})
                  .status,
              0);
    const std::string screen = readWholeFile(directory.file("screen-alone.scr"));
    const struct {
        const char* border;
        const char* crop;
    } windows[] = {{"32x24", nullptr}, {"48x52", nullptr}, {"64x48", nullptr}, {"40x30", "40,30"}};
    for (const auto& w : windows) {
        // Fuse's window at twice the size: 320x240 there is 640x480 here.
        ASSERT_EQ(runCommand({"convert", directory.file("screen.png"), "-bordercolor", "#0000C0",
                              "-border", w.border, "-gravity", "northwest", "-extent",
                              w.crop != nullptr ? "700x500" : "0x0", directory.file("shot.png")})
                      .status,
                  0);
        std::vector<std::string> command = {Convert};
        if (w.crop != nullptr)
            command.insert(command.end(), {"--crop", w.crop});
        command.insert(command.end(), {directory.file("shot.png"), directory.file("out.scr")});
        const CommandResult result = runCommand(command);
        ASSERT_EQ(result.status, 0) << w.border << result.errors;
        EXPECT_EQ(byteDifference(readWholeFile(directory.file("out.scr")), screen), "") << w.border;
    }
}

}  // namespace

namespace {

// The largest pictures are capped by their pixels, not by their files' size: 4096x4096
// in 32 bits is a BMP of 64 MiB and 138 bytes.
TEST(ConvertLargePictures, AFileOfTheLargestPictureIsRead)
{
    TemporaryDirectory directory;
    const std::string big = directory.file("big.bmp");
    ASSERT_EQ(runCommand({"convert", "-size", "4096x4096", "xc:#C00000", "-alpha", "on", "-type",
                          "TrueColorAlpha", big})
                  .status,
              0);
    ASSERT_GT(std::filesystem::file_size(big), std::uintmax_t{64} << 20);
    const CommandResult result = runCommand({Convert, big, directory.file("out.scr")});
    ASSERT_EQ(result.status, 0) << result.errors;
    const std::string screen = readWholeFile(directory.file("out.scr"));
    ASSERT_EQ(screen.size(), 6912u);
    // Fitted into 192x192 in the middle: a middle cell is red paper with black ink.
    EXPECT_EQ(static_cast<std::uint8_t>(screen[6144 + 12 * 32 + 16]), 0x10);
}

// The largest pictures take at most four bytes a pixel beside the program's own memory:
// the decoded picture alone, neither a copy of it nor the file it came from.
struct LargePicture {
    const char* name;
    const char* file;
    std::vector<std::string> made;  // ImageMagick's arguments before the file name
};

class ConvertLargePictureMemory : public ::testing::TestWithParam<LargePicture> { };

TEST_P(ConvertLargePictureMemory, TakesFourBytesAPixelAtMost)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer's own memory is not the program's";
#endif
    constexpr long long Pixels = 4096LL * 4096;
    // The program, its libraries and the fitted picture: a small picture takes about 10.
    constexpr long long ProgramKiB = 16 << 10;
    TemporaryDirectory directory;
    const LargePicture& picture = GetParam();
    const std::string file = directory.file(picture.file);
    std::vector<std::string> make = {"convert", "-size", "4096x4096"};
    make.insert(make.end(), picture.made.begin(), picture.made.end());
    make.push_back(file);
    ASSERT_EQ(runCommand(make).status, 0);

    const CommandResult result = runCommand({Convert, file, directory.file("out.scr")});
    ASSERT_EQ(result.status, 0) << result.errors;
    ASSERT_GT(result.peakResidentKiB, 0);
    EXPECT_LE(result.peakResidentKiB, 4 * Pixels / 1024 + ProgramKiB)
        << std::filesystem::file_size(file) << " bytes of file";
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, ConvertLargePictureMemory,
    ::testing::Values(
        LargePicture{"Jpeg", "noise.jpg", {"xc:gray", "+noise", "Random", "-quality", "90"}},
        LargePicture{"Png8BitRgba",
                     "rgba.png",
                     {"gradient:#204080-#F0C020", "-alpha", "on", "-channel", "A", "-evaluate",
                      "set", "80%", "+channel", "-depth", "8", "-define", "png:color-type=6"}},
        LargePicture{
            "Png16Bit",
            "noise.png",
            {"xc:gray", "+noise", "Random", "-depth", "16", "-define", "png:color-type=2"}},
        LargePicture{"Bmp24Bit", "rgb.bmp", {"gradient:#204080-#F0C020", "-type", "TrueColor"}},
        LargePicture{"Bmp32Bit",
                     "rgba.bmp",
                     {"gradient:#204080-#F0C020", "-alpha", "on", "-type", "TrueColorAlpha"}}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

}  // namespace
#endif

#ifdef TAPIX_CONVERT_LOADS_LIBRARIES
namespace {

// The picture and Spectrum file libraries (and SDL, which SDL2_image brings) are loaded
// when a file needs them: the program itself needs only the C and C++ libraries.
TEST(ConvertStartUp, NeedsNoPictureOrSpectrumLibraryToStart)
{
    const CommandResult needed = runCommand({"readelf", "-d", Convert});
    ASSERT_EQ(needed.status, 0) << needed.errors;
    for (const char* library : {"libSDL2", "libSDL2_image", "libspectrum"})
        EXPECT_EQ(needed.output.find(std::string("[") + library), std::string::npos) << library;
    EXPECT_EQ(runCommand({Convert, "--version"}).status, 0);
}

}  // namespace
#endif

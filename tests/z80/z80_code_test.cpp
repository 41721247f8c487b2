// SPDX-License-Identifier: GPL-2.0-or-later
// The Z80 code run on an emulated Z80 (libz80ex): the decompressor over every fixture, in
// screen and column order, straight from our bytes, from tapix-convert's tapes, and as
// pasmo and z80asm assemble its source. The 6912 bytes at 16384 must be the screen.
#include "codecs/screen_order.h"
#include "codecs/z80_decompressor.h"
#include "codecs/zx0_compressor.h"
#include "model/screen_codec.h"
#include "support/command_run.h"
#include "support/sample_screen.h"
#include "support/temporary_directory.h"

#include <z80ex/z80ex.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <random>

namespace {

using Bytes = std::vector<std::uint8_t>;

const std::string Convert = TAPIX_CONVERT;
constexpr int ScreenAddress = 16384;
constexpr int ReturnAddress = 0xFFF0;  // holds a HALT; the code returns there
// The stack grows down from here, so the return address that call() plants sits at 0xFEFE and
// 0xFEFF. Loaded code and data must stay clear of it.
constexpr int StackTop = 0xFF00;
// Bounds a run that hangs or gets lost. It counts emulator steps, not T-states, since a step's
// cost varies.
constexpr long StepLimit = 20'000'000;

// A 64 KiB Z80 machine without ROM, contention or interrupts. Tests load bytes, call an address
// and read the screen memory back. Memory lasts across calls, so one routine can leave its output
// for the next.
class Machine {
public:
    Machine()
    {
        memory_.fill(0);
        memory_[ReturnAddress] = 0x76;
        // Each callback gets this as its user data, which is how the static functions reach
        // memory_. The context therefore holds the object's address, and the deleted copy
        // operations keep it from pointing at another Machine.
        cpu_ = z80ex_create(read, this, write, this, readPort, this, writePort, this, readInterrupt,
                            this);
    }
    ~Machine() { z80ex_destroy(cpu_); }
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;

    // Copies without a range check, so address plus size must not exceed 65536.
    void load(int address, const Bytes& bytes)
    {
        for (std::size_t i = 0; i < bytes.size(); ++i)
            memory_[static_cast<std::size_t>(address) + i] = bytes[i];
    }

    // Calls `address` with HL and DE set; true when it returned.
    bool call(int address, int hl = 0, int de = 0)
    {
        // Builds the state a CALL would leave: SP is 0xFEFE and the word there is 0xFFF0, low byte
        // first. The routine's final RET pops it, giving PC 0xFFF0 and SP 0xFF00.
        z80ex_set_reg(cpu_, regSP, static_cast<Z80EX_WORD>(StackTop - 2));
        memory_[StackTop - 2] = ReturnAddress & 0xFF;
        memory_[StackTop - 1] = ReturnAddress >> 8;
        z80ex_set_reg(cpu_, regPC, static_cast<Z80EX_WORD>(address));
        z80ex_set_reg(cpu_, regHL, static_cast<Z80EX_WORD>(hl));
        z80ex_set_reg(cpu_, regDE, static_cast<Z80EX_WORD>(de));
        tstates_ = 0;
        for (long step = 0; step < StepLimit; ++step) {
            // Tested before stepping, so the HALT itself is not run. Reaching the address is not
            // enough: SP must be back at StackTop, so a routine that leaves a push or pop
            // unbalanced counts as failed.
            if (z80ex_get_reg(cpu_, regPC) == ReturnAddress)
                return z80ex_get_reg(cpu_, regSP) == StackTop;
            tstates_ += z80ex_step(cpu_);
        }
        // The step limit ran out before the code came back.
        return false;
    }

    Bytes screen() const
    {
        return {memory_.begin() + ScreenAddress, memory_.begin() + ScreenAddress + ScreenFileBytes};
    }

    // T-states of the latest call alone, including its final RET; call() resets the count.
    long tstates() const { return tstates_; }

private:
    static Z80EX_BYTE read(Z80EX_CONTEXT*, Z80EX_WORD address, int, void* self)
    {
        // The address is a 16-bit word, so it cannot index outside the 65536 bytes.
        return static_cast<Machine*>(self)->memory_[address];
    }
    static void write(Z80EX_CONTEXT*, Z80EX_WORD address, Z80EX_BYTE value, void* self)
    {
        // Writes land anywhere, even below 16384, where a real Spectrum has ROM.
        static_cast<Machine*>(self)->memory_[address] = value;
    }
    static Z80EX_BYTE readPort(Z80EX_CONTEXT*, Z80EX_WORD, void*) { return 0xFF; }
    static void writePort(Z80EX_CONTEXT*, Z80EX_WORD, Z80EX_BYTE, void*) { }
    static Z80EX_BYTE readInterrupt(Z80EX_CONTEXT*, void*) { return 0xFF; }

    std::array<std::uint8_t, 65536> memory_{};
    Z80EX_CONTEXT* cpu_ = nullptr;
    long tstates_ = 0;
};

// Gives the fixed-size screen the same type as Machine::screen(), so the two can be compared with
// ==.
Bytes bytesOf(const ScreenFileData& screen)
{
    return {screen.begin(), screen.end()};
}

struct Fixture {
    const char* name;
    ScreenFileData screen;
};

std::vector<Fixture> fixtures()
{
    std::vector<Fixture> all;
    all.push_back({"sample", encodeScreen(sampleScreen())});
    ScreenFileData blank{};
    all.push_back({"zeros", blank});
    // The zeros entry already holds its own copy, so refilling the variable does not change it.
    blank.fill(0xFF);
    all.push_back({"ones", blank});
    // The fixed seed makes the noise the same in every run. Random bytes leave little to copy, so
    // this fixture exercises literals.
    std::mt19937 random(48);
    ScreenFileData noise{};
    for (std::uint8_t& b : noise)
        b = static_cast<std::uint8_t>(random());
    all.push_back({"noise", noise});
    // Stripes and a far repeat: long copies and offsets past 128 and 2048.
    ScreenFileData stripes{};
    // In every 21 bytes the first three take i * 13 cut to eight bits and the other 18 cycle
    // through 0 to 4. For example i = 21 gives 273 - 256 = 17, while i = 3 gives 3.
    for (std::size_t i = 0; i < stripes.size(); ++i)
        stripes[i] = static_cast<std::uint8_t>((i / 3) % 7 == 0 ? i * 13 : i % 5);
    all.push_back({"stripes", stripes});
    return all;
}

TEST(Z80Code, LoaderCodeDrawsEveryFixtureInBothOrders)
{
    for (const Fixture& fixture : fixtures())
        for (const bool columns : {false, true}) {
            const ScreenFileData order = columns ? columnOrderOf(fixture.screen) : fixture.screen;
            // The stream and the flag must agree: with columns set, the code also has to put the
            // bytes back into screen order. The expected result is the original screen in both
            // cases.
            const Z80Code code = screenLoaderCode(zx0Compress(order), columns);
            // A new machine for each case, so no picture from an earlier case can satisfy the
            // comparison.
            Machine machine;
            machine.load(ScreenLoaderOrigin, code.bytes);
            ASSERT_TRUE(machine.call(ScreenLoaderOrigin)) << fixture.name << " " << columns;
            EXPECT_TRUE(machine.screen() == bytesOf(fixture.screen))
                << fixture.name << " " << columns;
            std::printf("%s%s: %zu bytes of code and stream, %ld T-states\n", fixture.name,
                        columns ? " (column order)" : "", code.bytes.size(), machine.tstates());
        }
}

// The blocks of a .tap: each one's flag and bytes.
std::vector<Bytes> tapBlocks(const std::string& tap)
{
    std::vector<Bytes> blocks;
    std::size_t at = 0;
    while (at + 2 <= tap.size()) {
        // The length is two bytes, low byte first, and counts the flag and checksum: 13 00 means
        // 19 bytes. The casts stop a char of 0x80 or more from being sign-extended into the
        // result.
        const std::size_t length =
            static_cast<std::uint8_t>(tap[at]) | static_cast<std::uint8_t>(tap[at + 1]) << 8;
        blocks.emplace_back(tap.begin() + static_cast<std::ptrdiff_t>(at + 2),
                            tap.begin() + static_cast<std::ptrdiff_t>(at + 2 + length));
        at += 2 + length;
    }
    return blocks;
}

TEST(Z80Code, CompressedLoaderTapeDrawsTheScreen)
{
    TemporaryDirectory directory;
    const ScreenFileData screen = encodeScreen(sampleScreen());
    writeWholeFile(directory.file("sample.scr"), std::string(screen.begin(), screen.end()));
    for (const bool columns : {false, true}) {
        std::vector<std::string> arguments = {Convert, "--loader", "--compress", "zx0"};
        if (columns)
            arguments.push_back("--rcs");
        arguments.insert(arguments.end(),
                         {directory.file("sample.scr"), directory.file("show.tap")});
        const CommandResult converted = runCommand(arguments);
        ASSERT_EQ(converted.status, 0) << converted.errors;
        const std::string tap = readWholeFile(directory.file("show.tap"));
        // The plain figure is a header block of 2 + 19 bytes and a data block of 2 + 1 + 6912 + 1,
        // together 6937.
        EXPECT_EQ(converted.output,
                  directory.file("show.tap") + ": " + std::to_string(tap.size()) +
                      " bytes on tape (a plain screen's tape takes 6937)\n");
        const std::vector<Bytes> blocks = tapBlocks(tap);
        // In order: the BASIC program's header, the program, the code's header and the code. The
        // indexes below rely on this.
        ASSERT_EQ(blocks.size(), 4u);
        // 10 CLEAR 32767: LOAD "" CODE: RANDOMIZE USR 32768: PAUSE 0
        const Bytes basic = {0x00, 0x0A, 0x29, 0x00, 0xFD, '3',  '2', '7', '6',  '7',  0x0E, 0,
                             0,    0xFF, 0x7F, 0,    ':',  0xEF, '"', '"', 0xAF, ':',  0xF9, 0xC0,
                             '3',  '2',  '7',  '6',  '8',  0x0E, 0,   0,   0,    0x80, 0,    ':',
                             0xF2, '0',  0x0E, 0,    0,    0,    0,   0,   0x0D};
        // The first and last bytes are the block's flag and checksum, which are not part of the
        // program.
        EXPECT_EQ(Bytes(blocks[1].begin() + 1, blocks[1].end() - 1), basic);
        const Bytes& header = blocks[2];
        // One flag byte, 17 header bytes and a checksum. The flag shifts each header field up by
        // one: type at 1, name at 2 to 11, length at 12 and start address at 14.
        ASSERT_EQ(header.size(), 19u);
        EXPECT_EQ(header[1], 3);  // CODE
        EXPECT_EQ(header[14] | header[15] << 8, ScreenLoaderOrigin);
        const Bytes code(blocks[3].begin() + 1, blocks[3].end() - 1);
        EXPECT_EQ(static_cast<std::size_t>(header[12] | header[13] << 8), code.size());

        Machine machine;
        machine.load(ScreenLoaderOrigin, code);
        ASSERT_TRUE(machine.call(ScreenLoaderOrigin));
        EXPECT_TRUE(machine.screen() == bytesOf(screen)) << columns;

        // A separate tape reader checks the file too. The name comes from show.tap and is padded
        // to ten characters.
        const CommandResult listed = runCommand({"tzxlist", directory.file("show.tap")});
        ASSERT_EQ(listed.status, 0) << listed.errors;
        EXPECT_NE(
            listed.output.find("Bytes: \"show      \" CODE  32768, " + std::to_string(code.size())),
            std::string::npos)
            << listed.output;
        EXPECT_EQ(listed.output.find("FAIL"), std::string::npos);
    }
}

// The decompressor as tapix-convert writes it, assembled by pasmo and z80asm at another
// address, then run there over a stream elsewhere in memory.
TEST(Z80Code, ShippedDecompressorAssemblesToItsBytesAndRuns)
{
    // A missing assembler fails the test instead of skipping it.
    ASSERT_TRUE(programInstalled("pasmo"));
    ASSERT_TRUE(programInstalled("z80asm"));
    TemporaryDirectory directory;
    // Differs from the loader's 32768, so an absolute address that ignored --org would show up.
    // The code has 5280 bytes before StackTop at 65280.
    constexpr int Origin = 60000;
    for (const bool columns : {false, true}) {
        std::vector<std::string> common = {Convert, "--decompressor", "--org",
                                           std::to_string(Origin)};
        if (columns)
            common.push_back("--rcs");
        for (const char* output : {"dzx0.asm", "dzx0.bin"}) {
            std::vector<std::string> arguments = common;
            arguments.push_back(directory.file(output));
            const CommandResult written = runCommand(arguments);
            ASSERT_EQ(written.status, 0) << written.errors;
        }
        const std::string bytes = readWholeFile(directory.file("dzx0.bin"));
        // The org line goes first so that labels resolve to the same addresses as in the binary
        // written with --org.
        writeWholeFile(directory.file("placed.asm"),
                       "\torg " + std::to_string(Origin) + "\n" +
                           readWholeFile(directory.file("dzx0.asm")));
        const CommandResult pasmo =
            runCommand({"pasmo", directory.file("placed.asm"), directory.file("pasmo.bin")});
        ASSERT_EQ(pasmo.status, 0) << pasmo.output << pasmo.errors;
        EXPECT_TRUE(readWholeFile(directory.file("pasmo.bin")) == bytes);
        const CommandResult z80asm = runCommand(
            {"z80asm", "-o", directory.file("z80asm.bin"), directory.file("placed.asm")});
        ASSERT_EQ(z80asm.status, 0) << z80asm.errors;
        EXPECT_TRUE(readWholeFile(directory.file("z80asm.bin")) == bytes);

        const ScreenFileData screen = encodeScreen(sampleScreen());
        const Bytes stream = zx0Compress(columns ? columnOrderOf(screen) : screen);
        Machine machine;
        machine.load(Origin, Bytes(bytes.begin(), bytes.end()));
        machine.load(0x6000, stream);
        // HL is the stream and DE the destination. The stream at 0x6000 lies above the screen,
        // which ends at 0x5AFF, so drawing does not overwrite it. In column order the output goes
        // to a buffer, and the screen is filled by the second call below.
        ASSERT_TRUE(machine.call(Origin, 0x6000, columns ? ColumnOrderBuffer : ScreenAddress));
        if (columns) {
            // drcs follows dzx0 at the address its label has in the source.
            const std::string source = readWholeFile(directory.file("dzx0.asm"));
            ASSERT_NE(source.find("drcs:"), std::string::npos);
            const CommandResult labels =
                runCommand({"z80asm", "-o", directory.file("x.bin"),
                            "-L" + directory.file("labels.txt"), directory.file("placed.asm")});
            ASSERT_EQ(labels.status, 0);
            const std::string table = readWholeFile(directory.file("labels.txt"));
            const std::size_t at = table.find("drcs:");
            ASSERT_NE(at, std::string::npos) << table;
            // Reads the hex digits after the first $ that follows the label; stoi stops at the
            // first character that is not a digit. For instance ea60 would be 60000, the origin
            // itself.
            const int drcs = std::stoi(table.substr(table.find('$', at) + 1), nullptr, 16);
            // Runs on the same machine, because its input is what the first call left in the
            // buffer.
            ASSERT_TRUE(machine.call(drcs, ColumnOrderBuffer));
        }
        EXPECT_TRUE(machine.screen() == bytesOf(screen)) << columns;
    }
}

}  // namespace

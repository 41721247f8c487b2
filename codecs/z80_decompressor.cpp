// SPDX-License-Identifier: GPL-2.0-or-later
// The code is written once as lines of source with their bytes beside them; a small
// two-pass assembler lays them out at an origin and fills in the addresses and jumps.
//
// The bit buffer lives in A with a marker bit below the bits still to read: "add a, a"
// shifts the next bit into the carry, and a zero result means the marker went out, so
// a fresh byte is read with "rla" putting the marker back in.
#include "codecs/z80_decompressor.h"

#include <map>
#include <stdexcept>

namespace {

enum class Fix { None, Absolute, Relative };

struct Line {
    std::string label;  // defined at this line, or empty
    std::string code;   // the instruction as written in the source, or empty
    std::vector<std::uint8_t> bytes;
    Fix fix = Fix::None;
    std::string target;  // the label the last one or two bytes refer to
};

using Program = std::vector<Line>;

Line label(std::string name)
{
    return {std::move(name), {}, {}, Fix::None, {}};
}

Line op(std::string code, std::vector<std::uint8_t> bytes)
{
    return {{}, std::move(code), std::move(bytes), Fix::None, {}};
}

// An instruction whose last two bytes are the address of `target`.
Line absolute(std::string code, std::vector<std::uint8_t> bytes, std::string target)
{
    bytes.push_back(0);
    bytes.push_back(0);
    return {{}, std::move(code), std::move(bytes), Fix::Absolute, std::move(target)};
}

// A relative jump to `target`.
Line relative(std::string code, std::uint8_t opcode, std::string target)
{
    return {{}, std::move(code), {opcode, 0}, Fix::Relative, std::move(target)};
}

constexpr std::uint8_t JrNz = 0x20;
constexpr std::uint8_t JrZ = 0x28;
constexpr std::uint8_t JrNc = 0x30;
constexpr std::uint8_t JrC = 0x38;
constexpr std::uint8_t Jr = 0x18;

// The next bit into the carry, reading a byte when the buffer runs dry.
void nextBit(Program& program, const std::string& after)
{
    program.push_back(op("add a, a", {0x87}));
    program.push_back(relative("jr nz, " + after, JrNz, after));
    program.push_back(op("ld a, (hl)", {0x7E}));
    program.push_back(op("inc hl", {0x23}));
    program.push_back(op("rla", {0x17}));
    program.push_back(label(after));
}

// Interlaced Elias gamma into BC: a 1 ends it, a 0 brings one more bit. `name_bit` is
// the entry that reads the value bit first.
void appendGamma(Program& p, const std::string& name, bool inverted)
{
    p.push_back(label(name));
    p.push_back(op("ld bc, 1", {0x01, 0x01, 0x00}));
    p.push_back(label(name + "_next"));
    nextBit(p, name + "_control");
    p.push_back(op("ret c", {0xD8}));
    p.push_back(label(name + "_bit"));
    nextBit(p, name + "_value");
    if (inverted)
        p.push_back(op("ccf", {0x3F}));
    p.push_back(op("rl c", {0xCB, 0x11}));
    p.push_back(op("rl b", {0xCB, 0x10}));
    p.push_back(relative("jr " + name + "_next", Jr, name + "_next"));
}

void appendDecompressor(Program& p)
{
    p.push_back(label("dzx0"));
    p.push_back(op("ld bc, 0xFFFF", {0x01, 0xFF, 0xFF}));  // the last offset, 1, negated
    p.push_back(absolute("ld (dzx0_offset), bc", {0xED, 0x43}, "dzx0_offset"));
    p.push_back(op("ld a, 0x80", {0x3E, 0x80}));
    p.push_back(label("dzx0_literals"));
    p.push_back(absolute("call dzx0_gamma", {0xCD}, "dzx0_gamma"));
    p.push_back(op("ldir", {0xED, 0xB0}));
    nextBit(p, "dzx0_after_literals");
    p.push_back(relative("jr c, dzx0_new_offset", JrC, "dzx0_new_offset"));
    p.push_back(absolute("call dzx0_gamma", {0xCD}, "dzx0_gamma"));
    p.push_back(label("dzx0_copy"));
    p.push_back(op("push hl", {0xE5}));
    p.push_back(absolute("ld hl, (dzx0_offset)", {0x2A}, "dzx0_offset"));
    p.push_back(op("add hl, de", {0x19}));
    p.push_back(op("ldir", {0xED, 0xB0}));
    p.push_back(op("pop hl", {0xE1}));
    nextBit(p, "dzx0_after_copy");
    p.push_back(relative("jr nc, dzx0_literals", JrNc, "dzx0_literals"));
    p.push_back(label("dzx0_new_offset"));
    p.push_back(absolute("call dzx0_gamma_inverted", {0xCD}, "dzx0_gamma_inverted"));
    p.push_back(op("inc b", {0x04}));
    p.push_back(op("dec b", {0x05}));
    p.push_back(op("ret nz", {0xC0}));  // a high part of 256 ends the stream
    p.push_back(op("push af", {0xF5}));
    p.push_back(op("ld b, (hl)", {0x46}));  // the low part, its bit 0 lent to the length
    p.push_back(op("inc hl", {0x23}));
    p.push_back(op("push hl", {0xE5}));
    p.push_back(op("ld h, c", {0x61}));
    p.push_back(op("ld l, 0", {0x2E, 0x00}));
    p.push_back(op("srl h", {0xCB, 0x3C}));
    p.push_back(op("rr l", {0xCB, 0x1D}));  // HL = high * 128
    p.push_back(op("ld a, b", {0x78}));
    p.push_back(op("srl a", {0xCB, 0x3F}));
    p.push_back(op("sub l", {0x95}));
    p.push_back(op("ld l, a", {0x6F}));
    p.push_back(op("ld a, 0", {0x3E, 0x00}));
    p.push_back(op("sbc a, h", {0x9C}));
    p.push_back(op("ld h, a", {0x67}));  // HL = low / 2 - high * 128, the offset negated
    p.push_back(absolute("ld (dzx0_offset), hl", {0x22}, "dzx0_offset"));
    p.push_back(op("pop hl", {0xE1}));
    p.push_back(op("pop af", {0xF1}));
    p.push_back(op("bit 0, b", {0xCB, 0x40}));
    p.push_back(op("ld bc, 1", {0x01, 0x01, 0x00}));
    p.push_back(relative("jr nz, dzx0_new_length", JrNz, "dzx0_new_length"));
    p.push_back(absolute("call dzx0_gamma_bit", {0xCD}, "dzx0_gamma_bit"));
    p.push_back(label("dzx0_new_length"));
    p.push_back(op("inc bc", {0x03}));
    p.push_back(relative("jr dzx0_copy", Jr, "dzx0_copy"));

    appendGamma(p, "dzx0_gamma", false);
    // Offsets' high parts have their value bits inverted.
    appendGamma(p, "dzx0_gamma_inverted", true);
    p.push_back(label("dzx0_offset"));
    p.push_back(op("defw 0", {0x00, 0x00}));
}

// Third by third, column by column, each character row's eight lines down the screen.
void appendColumnOrderRestore(Program& p)
{
    p.push_back(label("drcs"));
    p.push_back(op("ld b, 0x40", {0x06, 0x40}));  // the high byte of the third's top line
    p.push_back(label("drcs_third"));
    p.push_back(op("ld c, 0", {0x0E, 0x00}));  // the column
    p.push_back(label("drcs_column"));
    p.push_back(op("ld e, c", {0x59}));
    p.push_back(label("drcs_row"));
    p.push_back(op("ld d, b", {0x50}));
    p.push_back(label("drcs_line"));
    p.push_back(op("ld a, (hl)", {0x7E}));
    p.push_back(op("ld (de), a", {0x12}));
    p.push_back(op("inc hl", {0x23}));
    p.push_back(op("inc d", {0x14}));
    p.push_back(op("ld a, d", {0x7A}));
    p.push_back(op("and 7", {0xE6, 0x07}));
    p.push_back(relative("jr nz, drcs_line", JrNz, "drcs_line"));
    p.push_back(op("ld a, e", {0x7B}));
    p.push_back(op("add a, 32", {0xC6, 0x20}));
    p.push_back(op("ld e, a", {0x5F}));
    p.push_back(relative("jr nc, drcs_row", JrNc, "drcs_row"));  // eight rows carry out
    p.push_back(op("inc c", {0x0C}));
    p.push_back(op("bit 5, c", {0xCB, 0x69}));
    p.push_back(relative("jr z, drcs_column", JrZ, "drcs_column"));
    p.push_back(op("ld a, b", {0x78}));
    p.push_back(op("add a, 8", {0xC6, 0x08}));
    p.push_back(op("ld b, a", {0x47}));
    p.push_back(op("cp 0x58", {0xFE, 0x58}));
    p.push_back(relative("jr nz, drcs_third", JrNz, "drcs_third"));
    p.push_back(op("ld de, 0x5800", {0x11, 0x00, 0x58}));  // the attributes as they are
    p.push_back(op("ld bc, 768", {0x01, 0x00, 0x03}));
    p.push_back(op("ldir", {0xED, 0xB0}));
    p.push_back(op("ret", {0xC9}));
}

Z80Code assemble(const Program& program, int origin, const std::string& heading)
{
    std::map<std::string, int> addresses;
    int address = origin;
    for (const Line& line : program) {
        if (!line.label.empty())
            addresses[line.label] = address;
        address += static_cast<int>(line.bytes.size());
    }
    Z80Code code;
    code.source = heading;
    address = origin;
    for (const Line& line : program) {
        if (!line.label.empty())
            code.source += line.label + ":\n";
        if (!line.code.empty())
            code.source += "\t" + line.code + "\n";
        std::vector<std::uint8_t> bytes = line.bytes;
        const int next = address + static_cast<int>(bytes.size());
        if (line.fix == Fix::Absolute) {
            const int target = addresses.at(line.target);
            bytes[bytes.size() - 2] = static_cast<std::uint8_t>(target & 0xFF);
            bytes[bytes.size() - 1] = static_cast<std::uint8_t>(target >> 8);
        } else if (line.fix == Fix::Relative) {
            const int jump = addresses.at(line.target) - next;
            if (jump < -128 || jump > 127)
                throw std::logic_error("relative jump out of reach: " + line.target);
            bytes.back() = static_cast<std::uint8_t>(jump & 0xFF);
        }
        code.bytes.insert(code.bytes.end(), bytes.begin(), bytes.end());
        address = next;
    }
    return code;
}

constexpr const char* Heading =
    "; ZX0 decompressor: HL = the compressed stream, DE = where to write; call dzx0.\n";
constexpr const char* ColumnHeading =
    "; drcs: HL = a screen with its bitmap in column order, written to 16384.\n";

}  // namespace

Z80Code zx0Decompressor(bool columnOrder, int origin)
{
    Program program;
    appendDecompressor(program);
    if (columnOrder)
        appendColumnOrderRestore(program);
    return assemble(program, origin, std::string(Heading) + (columnOrder ? ColumnHeading : ""));
}

Z80Code screenLoaderCode(std::span<const std::uint8_t> stream, bool columnOrder)
{
    Program program;
    program.push_back(label("start"));
    program.push_back(absolute("ld hl, packed", {0x21}, "packed"));
    if (columnOrder) {
        program.push_back(
            op("ld de, 49152", {0x11, ColumnOrderBuffer & 0xFF, ColumnOrderBuffer >> 8}));
        program.push_back(absolute("call dzx0", {0xCD}, "dzx0"));
        program.push_back(
            op("ld hl, 49152", {0x21, ColumnOrderBuffer & 0xFF, ColumnOrderBuffer >> 8}));
        program.push_back(absolute("jp drcs", {0xC3}, "drcs"));
    } else {
        program.push_back(op("ld de, 16384", {0x11, 0x00, 0x40}));
        program.push_back(absolute("jp dzx0", {0xC3}, "dzx0"));
    }
    appendDecompressor(program);
    if (columnOrder)
        appendColumnOrderRestore(program);
    program.push_back(label("packed"));
    Line data = op({}, {stream.begin(), stream.end()});
    program.push_back(data);
    Z80Code code = assemble(program, ScreenLoaderOrigin, {});
    return code;
}

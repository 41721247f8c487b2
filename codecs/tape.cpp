// SPDX-License-Identifier: GPL-2.0-or-later
// Tapes read through libspectrum; .tap written by hand from its block layout.
#include "codecs/tape.h"

#include "codecs/spectrum_library.h"
#include "model/screen_codec.h"

#include <libspectrum.h>

#include <algorithm>
#include <optional>

namespace {

constexpr std::uint8_t HeaderFlag = 0x00;
constexpr std::uint8_t DataFlag = 0xFF;
constexpr std::uint8_t ProgramType = 0;
constexpr std::uint8_t CodeType = 3;
constexpr std::size_t HeaderBlockBytes = 19;  // flag, 17 header bytes, checksum
constexpr std::size_t TapeNameBytes = 10;
constexpr int ScreenAddress = 16384;
constexpr int LoaderLine = 10;

// BASIC tokens and the five-byte form of the number 0.
constexpr std::uint8_t TokenLoad = 0xEF;
constexpr std::uint8_t TokenScreen = 0xAA;
constexpr std::uint8_t TokenPause = 0xF2;
constexpr std::uint8_t NumberMarker = 0x0E;
constexpr std::uint8_t EndOfLine = 0x0D;

struct CodeHeader {
    int type = 0;
    int length = 0;
    int start = 0;
};

libspectrum_id_t tapeType(InputKind kind)
{
    return kind == InputKind::Tzx ? LIBSPECTRUM_ID_TAPE_TZX : LIBSPECTRUM_ID_TAPE_TAP;
}

bool carriesData(libspectrum_tape_type type)
{
    return type == LIBSPECTRUM_TAPE_BLOCK_ROM || type == LIBSPECTRUM_TAPE_BLOCK_TURBO ||
        type == LIBSPECTRUM_TAPE_BLOCK_PURE_DATA;
}

void appendWord(std::vector<std::uint8_t>& bytes, int word)
{
    bytes.push_back(static_cast<std::uint8_t>(word & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>((word >> 8) & 0xFF));
}

// One .tap block: its length, the flag, the bytes and their XOR checksum.
void appendBlock(std::vector<std::uint8_t>& tap, std::uint8_t flag,
                 std::span<const std::uint8_t> bytes)
{
    appendWord(tap, static_cast<int>(bytes.size() + 2));
    tap.push_back(flag);
    std::uint8_t checksum = flag;
    for (std::uint8_t b : bytes)
        checksum ^= b;
    tap.insert(tap.end(), bytes.begin(), bytes.end());
    tap.push_back(checksum);
}

void appendHeader(std::vector<std::uint8_t>& tap, std::uint8_t type, const std::string& name,
                  int length, int parameter1, int parameter2)
{
    std::vector<std::uint8_t> header;
    header.push_back(type);
    for (std::size_t i = 0; i < TapeNameBytes; ++i)
        header.push_back(static_cast<std::uint8_t>(i < name.size() ? name[i] : ' '));
    appendWord(header, length);
    appendWord(header, parameter1);
    appendWord(header, parameter2);
    appendBlock(tap, HeaderFlag, header);
}

}  // namespace

bool tapeScreenBytes(std::span<const std::uint8_t> bytes, InputKind kind,
                     std::vector<std::uint8_t>& screen, std::string& reason)
{
    const SpectrumFunctions* spectrum = prepareSpectrumLibrary(reason);
    if (spectrum == nullptr)
        return false;
    libspectrum_tape* tape = spectrum->tapeAlloc();
    if (spectrum->tapeRead(tape, bytes.data(), bytes.size(), tapeType(kind), nullptr) !=
        LIBSPECTRUM_ERROR_NONE) {
        reason = "not a readable tape: " + spectrumLibraryError("damaged or cut short");
        spectrum->tapeFree(tape);
        return false;
    }

    bool found = false;
    std::optional<CodeHeader> header;
    libspectrum_tape_iterator iterator;
    for (libspectrum_tape_block* block = spectrum->tapeIteratorInit(&iterator, tape);
         block != nullptr && !found; block = spectrum->tapeIteratorNext(&iterator)) {
        if (!carriesData(spectrum->tapeBlockType(block)))
            continue;
        const libspectrum_byte* data = spectrum->tapeBlockData(block);
        const std::size_t length = spectrum->tapeBlockDataLength(block);
        if (data == nullptr || length < 2)
            continue;
        if (data[0] == HeaderFlag && length == HeaderBlockBytes) {
            header = CodeHeader{data[1], data[12] | data[13] << 8, data[14] | data[15] << 8};
            continue;
        }
        // The payload lies between the flag and the checksum.
        const std::size_t payload = length - 2;
        const bool screenCode = header ? header->type == CodeType &&
                (header->length == ScreenFileBytes || header->start == ScreenAddress)
                                       : payload == static_cast<std::size_t>(ScreenFileBytes);
        if (screenCode) {
            screen.assign(data + 1, data + 1 + payload);
            found = true;
            if (payload < static_cast<std::size_t>(ScreenFileBytes))
                reason = "the screen block holds " + std::to_string(payload) + " of its " +
                    std::to_string(ScreenFileBytes) +
                    " bytes; the rest is read as a short screen file";
        }
        header.reset();
    }
    spectrum->tapeFree(tape);
    if (!found)
        reason = "the tape holds no screen (no code block of 6912 bytes or at 16384)";
    return found;
}

std::string tapeNameOf(const std::string& fileName)
{
    std::string base = fileName.substr(fileName.find_last_of('/') + 1);
    if (const std::size_t dot = base.find_last_of('.'); dot != std::string::npos && dot > 0)
        base.resize(dot);
    base.resize(std::min(base.size(), TapeNameBytes));
    for (char& c : base)
        if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) > 126)
            c = '?';
    base.resize(TapeNameBytes, ' ');
    return base;
}

std::vector<std::uint8_t> encodeTap(const ScreenImage& image, const std::string& tapeName,
                                    bool withLoader)
{
    std::vector<std::uint8_t> tap;
    if (withLoader) {
        const std::vector<std::uint8_t> body = {
            TokenLoad,    '"', '"', TokenScreen, ':', TokenPause, '0',
            NumberMarker, 0,   0,   0,           0,   0,          EndOfLine};
        std::vector<std::uint8_t> program = {0, LoaderLine};  // line number, high byte first
        appendWord(program, static_cast<int>(body.size()));
        program.insert(program.end(), body.begin(), body.end());
        const int length = static_cast<int>(program.size());
        appendHeader(tap, ProgramType, tapeName, length, LoaderLine, length);
        appendBlock(tap, DataFlag, program);
    }
    const ScreenFileData screen = encodeScreen(image);
    appendHeader(tap, CodeType, tapeName, ScreenFileBytes, ScreenAddress, 32768);
    appendBlock(tap, DataFlag, screen);
    return tap;
}

// SPDX-License-Identifier: GPL-2.0-or-later
// Tapes read through libspectrum; .tap written by hand from its block layout.
#include "codecs/tape.h"

#include "codecs/basic_tokens.h"
#include "codecs/byte_order.h"
#include "codecs/packed_input.h"
#include "codecs/spectrum_library.h"
#include "model/screen_codec.h"
#include "platform/files.h"

#include <libspectrum.h>

#include <algorithm>

namespace {

// Reads a screen from a tape and writes one to it. Reading lets libspectrum split the file into
// blocks, remembers each header and tests the data block after it, stopping at the first screen.
// Writing builds on appendTapWord and appendTapBlock, which frame every block, headers included;
// encodeTap joins such blocks into a tape, and tzxOfTap wraps finished ones again without looking
// inside them.
constexpr std::size_t HeaderBlockBytes = 19;  // flag, 17 header bytes, checksum
constexpr std::size_t TapeNameBytes = 10;
constexpr int ScreenAddress = 16384;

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

}  // namespace

void appendTapWord(std::vector<std::uint8_t>& bytes, int word)
{
    // Low byte first: 6912 is 0x1B00 and is stored as 00 1B. Bits above the sixteenth are dropped.
    bytes.push_back(static_cast<std::uint8_t>(word & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>((word >> 8) & 0xFF));
}

void appendTapBlock(std::vector<std::uint8_t>& tap, std::uint8_t flag,
                    std::span<const std::uint8_t> bytes)
{
    // The stored length counts the flag and the checksum too, so a 17-byte header gives 19. It has
    // 16 bits, which limits `bytes` to 65533.
    appendTapWord(tap, static_cast<int>(bytes.size() + 2));
    tap.push_back(flag);
    // Starting from the flag makes the XOR of flag, bytes and checksum come to zero, which is how
    // a loader checks the block.
    std::uint8_t checksum = flag;
    for (std::uint8_t b : bytes)
        checksum ^= b;
    tap.insert(tap.end(), bytes.begin(), bytes.end());
    tap.push_back(checksum);
}

void appendTapHeader(std::vector<std::uint8_t>& tap, std::uint8_t type, const std::string& name,
                     int length, int parameter1, int parameter2)
{
    std::vector<std::uint8_t> header;
    header.push_back(type);
    // The name field has a fixed width: longer names are cut and shorter ones padded, or the
    // fields after it would shift.
    for (std::size_t i = 0; i < TapeNameBytes; ++i)
        header.push_back(static_cast<std::uint8_t>(i < name.size() ? name[i] : ' '));
    appendTapWord(header, length);
    appendTapWord(header, parameter1);
    appendTapWord(header, parameter2);
    appendTapBlock(tap, TapHeaderFlag, header);
}

bool tapeScreenBytes(std::span<const std::uint8_t> bytes, InputKind kind,
                     std::vector<std::uint8_t>& screen, std::string& reason)
{
    const SpectrumFunctions* spectrum = prepareSpectrumLibrary(reason);
    if (spectrum == nullptr)
        return false;
    std::vector<std::uint8_t> storage;
    std::span<const std::uint8_t> file;
    if (!unpackedForLibrary(bytes, storage, file, reason)) {
        reason = "not a readable tape: " + reason;
        return false;
    }
    libspectrum_tape* tape = spectrum->tapeAlloc();
    if (spectrum->tapeRead(tape, file.data(), file.size(), tapeType(kind), nullptr) !=
        LIBSPECTRUM_ERROR_NONE) {
        reason = "not a readable tape: " + spectrumLibraryError("damaged or cut short");
        spectrum->tapeFree(tape);
        return false;
    }

    bool found = false;
    // The header just before a data block, if there was one.
    CodeHeader header;
    bool headed = false;
    libspectrum_tape_iterator iterator;
    for (libspectrum_tape_block* block = spectrum->tapeIteratorInit(&iterator, tape);
         block != nullptr && !found; block = spectrum->tapeIteratorNext(&iterator)) {
        if (!carriesData(spectrum->tapeBlockType(block)))
            continue;
        const libspectrum_byte* data = spectrum->tapeBlockData(block);
        const std::size_t length = spectrum->tapeBlockDataLength(block);
        // A block needs at least a flag and a checksum; without this test `length - 2` below could
        // wrap round.
        if (data == nullptr || length < 2)
            continue;
        if (data[0] == TapHeaderFlag && length == HeaderBlockBytes) {
            const std::span<const std::uint8_t> fields(data, length);
            // Byte 0 is the flag, so the type is at 1, the name at 2 to 11, the length at 12 and
            // the start address at 14.
            header = CodeHeader{fields[1], littleEndian16(fields, 12), littleEndian16(fields, 14)};
            headed = true;
            continue;
        }
        // The payload lies between the flag and the checksum.
        const std::size_t payload = length - 2;
        // With a header, the header decides and the payload's size is not tested: a code block of
        // 6144 bytes for 16384 is taken, and so is one declared as 6912 bytes for any address.
        // Without one, the payload must be exactly 6912 bytes.
        const bool screenCode = headed ? header.type == TapCodeType &&
                (header.length == ScreenFileBytes || header.start == ScreenAddress)
                                       : payload == static_cast<std::size_t>(ScreenFileBytes);
        if (screenCode) {
            // The whole payload is copied, whatever its size, and before tapeFree, since `data`
            // belongs to the tape.
            screen.assign(data + 1, data + 1 + payload);
            found = true;
            if (payload < static_cast<std::size_t>(ScreenFileBytes))
                reason = "the screen block holds " + std::to_string(payload) + " of its " +
                    std::to_string(ScreenFileBytes) +
                    " bytes; the rest is read as a short screen file";
        }
        // A header speaks only for the next data block. Blocks passed over by `continue` above do
        // not get here, so a pause between the two leaves the header in force.
        headed = false;
    }
    spectrum->tapeFree(tape);
    if (!found)
        reason = "the tape holds no screen (no code block of 6912 bytes or at 16384)";
    return found;
}

std::string tapeNameOf(const std::string& fileName)
{
    std::string base = fileStem(fileName);
    base.resize(std::min(base.size(), TapeNameBytes));
    // Works on single bytes, so a character stored as two bytes becomes two question marks.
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
        // In a BASIC line a number is its digits followed by a marker and a five-byte value, and
        // for 0 those five bytes are all zero.
        const std::vector<std::uint8_t> body = {
            TokenLoad,    '"', '"', TokenScreen, ':', TokenPause, '0',
            NumberMarker, 0,   0,   0,           0,   0,          EndOfLine};
        std::vector<std::uint8_t> program = {0, LoaderLine};  // line number, high byte first
        // Unlike the line number, the line's length is stored low byte first; it covers the body's
        // 14 bytes, end of line included.
        appendTapWord(program, static_cast<int>(body.size()));
        program.insert(program.end(), body.begin(), body.end());
        const int length = static_cast<int>(program.size());
        // The first parameter is the line to start at, the second the offset of the variables.
        // Giving the program's length there, 18, says that none follow.
        appendTapHeader(tap, TapProgramType, tapeName, length, LoaderLine, length);
        appendTapBlock(tap, TapDataFlag, program);
    }
    const ScreenFileData screen = encodeScreen(image);
    appendTapHeader(tap, TapCodeType, tapeName, ScreenFileBytes, ScreenAddress, 32768);
    appendTapBlock(tap, TapDataFlag, screen);
    return tap;
}

std::vector<std::uint8_t> tzxOfTap(std::span<const std::uint8_t> tap)
{
    constexpr std::uint8_t StandardSpeedBlock = 0x10;
    constexpr int PauseMilliseconds = 1000;
    // The signature, its end marker and the version as major and minor numbers.
    std::vector<std::uint8_t> tzx = {'Z', 'X', 'T', 'a', 'p', 'e', '!', 0x1A, 1, 20};
    std::size_t at = 0;
    // Each round moves on by at least the two length bytes, so even a zero length cannot stall the
    // loop. A single byte left at the end is not copied.
    while (at + 2 <= tap.size()) {
        const std::size_t length = littleEndian16(tap, at);
        // A last block that is cut short is copied as far as it goes, its stated length unchanged.
        const std::size_t end = std::min(tap.size(), at + 2 + length);
        tzx.push_back(StandardSpeedBlock);
        appendTapWord(tzx, PauseMilliseconds);
        // The length word is copied along with the block: after the pause, a standard-speed block
        // holds the same length and data as a .tap block. A header block at 0 with length 19 thus
        // copies bytes 0 to 20.
        tzx.insert(tzx.end(), tap.begin() + static_cast<std::ptrdiff_t>(at),
                   tap.begin() + static_cast<std::ptrdiff_t>(end));
        at = end;
    }
    return tzx;
}

// SPDX-License-Identifier: GPL-2.0-or-later
#include "codecs/loader_tape.h"

#include "codecs/basic_tokens.h"
#include "codecs/tape.h"
#include "codecs/z80_decompressor.h"

namespace {

// A whole number as BASIC writes it: its digits, then the marker and its five-byte form.
void appendNumber(std::vector<std::uint8_t>& line, int number)
{
    for (char digit : std::to_string(number))
        line.push_back(static_cast<std::uint8_t>(digit));
    // The five bytes are the Spectrum's small integer form: zero, sign, low byte, high byte, zero.
    // The sign is fixed at 0, so the number must lie in 0 to 65535; 32767 becomes 0, 0, 0xFF,
    // 0x7F, 0.
    line.insert(line.end(),
                {NumberMarker, 0, 0, static_cast<std::uint8_t>(number & 0xFF),
                 static_cast<std::uint8_t>(number >> 8), 0});
}

}  // namespace

std::vector<std::uint8_t> encodeCompressedLoaderTap(std::span<const std::uint8_t> stream,
                                                    bool columnOrder, const std::string& tapeName)
{
    std::vector<std::uint8_t> body = {TokenClear};
    appendNumber(body, ScreenLoaderOrigin - 1);
    body.insert(body.end(), {':', TokenLoad, '"', '"', TokenCode, ':', TokenRandomize, TokenUsr});
    appendNumber(body, ScreenLoaderOrigin);
    body.insert(body.end(), {':', TokenPause});
    appendNumber(body, 0);
    body.push_back(EndOfLine);
    std::vector<std::uint8_t> program = {0, LoaderLine};  // line number, high byte first
    // The line's length precedes its text, so the body has to be complete, end of line included,
    // before this.
    appendTapWord(program, static_cast<int>(body.size()));
    program.insert(program.end(), body.begin(), body.end());

    std::vector<std::uint8_t> tap;
    const int length = static_cast<int>(program.size());
    // LoaderLine makes the program start itself once loaded. The last argument, where the
    // variables begin, equals the program's length because none are saved.
    appendTapHeader(tap, TapProgramType, tapeName, length, LoaderLine, length);
    appendTapBlock(tap, TapDataFlag, program);
    const Z80Code code = screenLoaderCode(stream, columnOrder);
    // The block's load address must be the one that the BASIC line's USR calls, so both use
    // ScreenLoaderOrigin.
    appendTapHeader(tap, TapCodeType, tapeName, static_cast<int>(code.bytes.size()),
                    ScreenLoaderOrigin, 32768);
    appendTapBlock(tap, TapDataFlag, code.bytes);
    return tap;
}

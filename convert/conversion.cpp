// SPDX-License-Identifier: GPL-2.0-or-later
// One conversion: the input read and decoded, the output encoded and written.
#include "convert/conversion.h"

#include "codecs/code_export.h"
#include "codecs/code_syntax.h"
#include "codecs/image_file.h"
#include "codecs/input_decoding.h"
#include "codecs/loader_tape.h"
#include "codecs/screen_order.h"
#include "codecs/snapshot_writer.h"
#include "codecs/spectrum_palette.h"
#include "codecs/tape.h"
#include "codecs/z80_decompressor.h"
#include "codecs/zx0_compressor.h"
#include "model/screen_codec.h"
#include "model/sprite_listing.h"
#include "platform/files.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>

namespace {

// Turns one input into one output in three stages: readScreen decodes the input to a ScreenImage,
// encodeOutput builds the whole output in memory, and writeOutput sends it to a file or standard
// output. convertOne runs them in that order and stops at the first that fails, so a failed decode
// or encode leaves the output untouched. The stages report trouble through a shared reason string,
// which convertOne packs into the outcome with the name it concerns. Options are only read, and no
// state is kept here between calls.
constexpr const char* StandardStream = "-";
// The name a tape or a C array takes when the output goes to standard output.
constexpr const char* StreamName = "screen";
// A plain screen on tape: header and code block of 6912 bytes, as .tap and as .tzx.
constexpr int PlainTapBytes = 21 + 6916;
// Sums to 6953, against 6937 for .tap: a ten-byte file header, then five bytes before each block
// (id, pause, length) where .tap has a two-byte length. 6914 is the 6912 screen bytes with their
// flag and checksum. Only convertOne's size note uses these totals.
constexpr int PlainTzxBytes = 10 + 5 + 19 + 5 + 6914;

std::vector<std::uint8_t> textBytes(const std::string& text)
{
    return {text.begin(), text.end()};
}

// The screen as a ZX0 stream, its bitmap in column order first when asked.
std::vector<std::uint8_t> compressedScreen(const ScreenImage& image, const ConvertOptions& options)
{
    ScreenFileData screen = encodeScreen(image);
    // The same flag goes to the tape loader and to zx0Decompressor, because the code that unpacks
    // the stream has to know which order the bitmap is in.
    if (options.columnOrder)
        screen = columnOrderOf(screen);
    return zx0Compress(screen);
}

// The bytes a code output holds: the compressed screen, or the block of cells in the
// chosen layout.
std::vector<std::uint8_t> codeBytes(const ScreenImage& image, const ConvertOptions& options,
                                    const ScreenImage* maskPicture)
{
    // Compression takes precedence: the sprite layout and the mask picture play no part once it is
    // on.
    if (options.compress)
        return compressedScreen(image, options);
    return spriteBytes(image, options.sprite, maskPicture);
}

// The tape's blocks: the compressed screen behind its own loader, or the plain screen.
std::vector<std::uint8_t> tapeOf(const ScreenImage& image, const ConvertOptions& options,
                                 const std::string& tapeName)
{
    // options.loader is not consulted on this path, since a compressed screen always goes out with
    // its loader.
    if (options.compress)
        return encodeCompressedLoaderTap(compressedScreen(image, options), options.columnOrder,
                                         tapeName);
    return encodeTap(image, tapeName, options.loader);
}

// Needs options.to to be set, as it is dereferenced unchecked. maskPicture is null unless the mask
// comes from a picture. On false, reason holds what the encoder put there.
bool encodeOutput(const ScreenImage& image, const ConvertOptions& options,
                  const ScreenImage* maskPicture, std::vector<std::uint8_t>& bytes,
                  std::string& reason)
{
    const std::string fileName = options.output == StandardStream ? StreamName : options.output;
    const std::string identifier =
        options.name ? codeIdentifierOf(*options.name) : codeIdentifierOfFile(fileName);
    switch (*options.to) {
    case OutputKind::Scr: {
        const ScreenFileData screen = encodeScreen(image);
        bytes.assign(screen.begin(), screen.end());
        return true;
    }
    case OutputKind::Png:
        return encodePng(
            renderScreen(image, options.vgaPalette ? vgaPalette() : fusePalette(), options.scale),
            bytes, reason);
    case OutputKind::Tap:
        bytes = tapeOf(image, options, tapeNameOf(options.name ? *options.name : fileName));
        return true;
    case OutputKind::Tzx:
        // Built as .tap first and then rewrapped, so both tape kinds carry the same blocks.
        bytes =
            tzxOfTap(tapeOf(image, options, tapeNameOf(options.name ? *options.name : fileName)));
        return true;
    case OutputKind::Sna:
    case OutputKind::Z80:
        return encodeScreenSnapshot(
            image, options.border,
            *options.to == OutputKind::Sna ? SnapshotKind::Sna : SnapshotKind::Z80, bytes, reason);
    case OutputKind::Zx0: bytes = compressedScreen(image, options); return true;
    case OutputKind::Spr: bytes = textBytes(spriteListing(image)); return true;
    case OutputKind::Asm:
        // The kind alone does not settle the language: Asm with C syntax yields a C array, in the
        // source form rather than the header form.
        bytes = textBytes(
            options.code.syntax == CodeSyntax::C
                ? cArray(codeBytes(image, options, maskPicture), identifier, false, options.code)
                : assemblerData(codeBytes(image, options, maskPicture), identifier, options.code));
        return true;
    case OutputKind::Bin: bytes = codeBytes(image, options, maskPicture); return true;
    case OutputKind::CHeader:
    case OutputKind::CSource:
        bytes = textBytes(cArray(codeBytes(image, options, maskPicture), identifier,
                                 *options.to == OutputKind::CHeader, options.code));
        return true;
    }
    return false;
}

// Reads and decodes one input file (or standard input for "-") into a screen.
bool readScreen(const std::string& path, const ConvertOptions& options, ScreenImage& image,
                std::string& reason)
{
    const bool fromStream = path == StandardStream;
    InputBytes file;
    // Asks for one byte beyond the limit so that an input of exactly MaxInputBytes passes while a
    // longer one shows itself by its size, without being read whole.
    const bool read = fromStream ? readStandardInput(MaxInputBytes + 1, file.read, reason)
                                 : openInputBytes(path, MaxInputBytes + 1, file, reason);
    if (!read) {
        reason = "cannot read: " + reason;
        return false;
    }
    // The span owns nothing, so file has to stay alive until decoding returns.
    const std::span<const std::uint8_t> input = file.bytes();
    if (input.size() > MaxInputBytes) {
        reason = "cannot read: larger than " + std::to_string(MaxInputBytes >> 20) + " MiB";
        return false;
    }
    // A given kind skips detection. Standard input has no name to offer as a hint, so detection
    // gets an empty path. A true result may still leave text in reason, which convertOne takes as
    // a warning.
    return options.from ? decodeInput(input, *options.from, options.quantise, image, reason)
                        : decodeDetectedInput(input, fromStream ? std::string() : path,
                                              options.quantise, image, reason);
}

std::string outputLabelOf(const ConvertOptions& options)
{
    return options.output == StandardStream ? "standard output" : options.output;
}

ConversionOutcome writeOutput(const ConvertOptions& options,
                              const std::vector<std::uint8_t>& output)
{
    std::string reason;
    bool written = false;
    if (options.output == StandardStream) {
        written = writeStandardOutput(output, reason);
    } else {
        written = writeOutputFile(options.output, output, reason);
    }
    if (!written)
        return {false, outputLabelOf(options), "cannot write: " + reason, {}, {}};
    return {true, {}, {}, {}, {}};
}

}  // namespace

ConversionOutcome convertOne(const ConvertOptions& options)
{
    // Handled before any reading because there is no input here. Bin gets the machine code; every
    // other kind gets the source text.
    if (options.decompressor) {
        const Z80Code code = zx0Decompressor(options.columnOrder, options.origin);
        return writeOutput(options,
                           *options.to == OutputKind::Bin ? code.bytes : textBytes(code.source));
    }
    const bool fromStream = options.input == StandardStream;
    std::string reason;
    ScreenImage image;
    if (!readScreen(options.input, options, image, reason))
        return {false, fromStream ? "standard input" : options.input, reason, {}, {}};
    // A screen read all the same: what was amiss with the input, said with the outcome.
    const std::string warning = reason;
    // Without this, the input's warning could turn up as the reason for a later failure.
    reason.clear();
    std::optional<ScreenImage> maskPicture;
    if (options.sprite.mask == MaskSource::Picture) {
        ConvertOptions maskOptions = options;
        // The kind given for the main input says nothing about the mask file, so the mask's own
        // kind is detected.
        maskOptions.from.reset();
        if (!readScreen(options.maskFile, maskOptions, maskPicture.emplace(), reason))
            return {false, options.maskFile, reason, {}, {}};
    }

    std::vector<std::uint8_t> output;
    if (!encodeOutput(image, options, maskPicture ? &*maskPicture : nullptr, output, reason))
        return {false, outputLabelOf(options), reason, {}, {}};
    ConversionOutcome outcome = writeOutput(options, output);
    // Set before the success test, so a failed write still carries the input's warning.
    outcome.warning = warning;
    if (!outcome.ok)
        return outcome;
    // A tape that draws a compressed screen: how much room it takes, beside the screen's.
    if (options.compress && (*options.to == OutputKind::Tap || *options.to == OutputKind::Tzx))
        outcome.note = outputLabelOf(options) + ": " + std::to_string(output.size()) +
            " bytes on tape (a plain screen's tape takes " +
            std::to_string(*options.to == OutputKind::Tap ? PlainTapBytes : PlainTzxBytes) + ")";
    return outcome;
}

// SPDX-License-Identifier: GPL-2.0-or-later
// tapix-convert: screens, pictures, snapshots and tapes in; screens, pictures, tapes and
// source code out.
#include "codecs/code_export.h"
#include "codecs/code_syntax.h"
#include "codecs/loader_tape.h"
#include "codecs/screen_order.h"
#include "codecs/snapshot_writer.h"
#include "codecs/z80_decompressor.h"
#include "codecs/zx0_compressor.h"
#include "convert/convert_options.h"
#include "codecs/image_file.h"
#include "codecs/input_decoding.h"
#include "codecs/spectrum_palette.h"
#include "codecs/tape.h"
#include "model/screen_codec.h"
#include "model/sprite_listing.h"
#include "platform/files.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

#ifndef TAPIX_VERSION
#define TAPIX_VERSION "unknown"
#endif

namespace {

constexpr int ExitFailure = 1;
constexpr int ExitUsage = 2;
constexpr const char* Program = "tapix-convert";
// A plain screen on tape: header and code block of 6912 bytes, as .tap and as .tzx.
constexpr int PlainTapBytes = 21 + 6916;
constexpr int PlainTzxBytes = 10 + 5 + 19 + 5 + 6914;
constexpr const char* StandardStream = "-";
// The name a tape or a C array takes when the output goes to standard output.
constexpr const char* StreamName = "screen";

int usageError(const std::string& what)
{
    std::fprintf(stderr, "%s: %s (see %s --help)\n", Program, what.c_str(), Program);
    return ExitUsage;
}

int failure(const std::string& file, const std::string& why)
{
    std::fprintf(stderr, "%s: '%s': %s\n", Program, file.c_str(), why.c_str());
    return ExitFailure;
}

bool readStandardInput(std::vector<std::uint8_t>& bytes, std::string& reason)
{
    std::uint8_t chunk[65536];
    while (bytes.size() <= MaxInputBytes) {
        const ssize_t got = read(STDIN_FILENO, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            reason = std::strerror(errno);
            return false;
        }
        if (got == 0)
            return true;
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    return true;
}

bool writeStandardOutput(std::span<const std::uint8_t> bytes, std::string& reason)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t wrote = write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0) {
            reason = wrote < 0 ? std::strerror(errno) : "nothing written";
            return false;
        }
        done += static_cast<std::size_t>(wrote);
    }
    return true;
}

std::vector<std::uint8_t> textBytes(const std::string& text)
{
    return {text.begin(), text.end()};
}

// The screen as a ZX0 stream, its bitmap in column order first when asked.
std::vector<std::uint8_t> compressedScreen(const ScreenImage& image, const ConvertOptions& options)
{
    ScreenFileData screen = encodeScreen(image);
    if (options.columnOrder)
        screen = columnOrderOf(screen);
    return zx0Compress(screen);
}

// The bytes a code output holds: the compressed screen, or the block of cells in the
// chosen layout.
std::vector<std::uint8_t> codeBytes(const ScreenImage& image, const ConvertOptions& options,
                                    const ScreenImage* maskPicture)
{
    if (options.compress)
        return compressedScreen(image, options);
    return spriteBytes(image, options.sprite, maskPicture);
}

// The tape's blocks: the compressed screen behind its own loader, or the plain screen.
std::vector<std::uint8_t> tapeOf(const ScreenImage& image, const ConvertOptions& options,
                                 const std::string& tapeName)
{
    if (options.compress)
        return encodeCompressedLoaderTap(compressedScreen(image, options), options.columnOrder,
                                         tapeName);
    return encodeTap(image, tapeName, options.loader);
}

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
        bytes = tzxOfTap(tapeOf(image, options, tapeNameOf(options.name ? *options.name : fileName)));
        return true;
    case OutputKind::Sna:
    case OutputKind::Z80:
        return encodeScreenSnapshot(image, options.border,
                                    *options.to == OutputKind::Sna ? SnapshotKind::Sna : SnapshotKind::Z80,
                                    bytes, reason);
    case OutputKind::Zx0: bytes = compressedScreen(image, options); return true;
    case OutputKind::Spr: bytes = textBytes(spriteListing(image)); return true;
    case OutputKind::Asm:
        bytes = textBytes(options.code.syntax == CodeSyntax::C
                              ? cArray(codeBytes(image, options, maskPicture), identifier, false,
                                       options.code)
                              : assemblerData(codeBytes(image, options, maskPicture), identifier,
                                              options.code));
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
    std::vector<std::uint8_t> input;
    const bool read = fromStream ? readStandardInput(input, reason)
                                 : readInputFile(path, MaxInputBytes + 1, input, reason);
    if (!read) {
        reason = "cannot read: " + reason;
        return false;
    }
    if (input.size() > MaxInputBytes) {
        reason = "cannot read: larger than 64 MiB";
        return false;
    }
    return options.from
        ? decodeInput(input, *options.from, options.quantise, image, reason)
        : decodeDetectedInput(input, fromStream ? std::string() : path, options.quantise, image,
                              reason);
}

int writeOutput(const ConvertOptions& options, const std::vector<std::uint8_t>& output)
{
    const bool toStream = options.output == StandardStream;
    const std::string outputLabel = toStream ? "standard output" : options.output;
    std::string reason;
    const bool written = toStream ? writeStandardOutput(output, reason)
                                  : writeOutputFile(options.output, output, reason);
    if (!written)
        return failure(outputLabel, "cannot write: " + reason);
    return EXIT_SUCCESS;
}

int writeDecompressor(const ConvertOptions& options)
{
    const Z80Code code = zx0Decompressor(options.columnOrder, options.origin);
    return writeOutput(options, *options.to == OutputKind::Bin ? code.bytes : textBytes(code.source));
}

int convert(const ConvertOptions& options)
{
    if (options.decompressor)
        return writeDecompressor(options);
    const bool fromStream = options.input == StandardStream;
    const std::string inputLabel = fromStream ? "standard input" : options.input;
    std::string reason;
    ScreenImage image;
    if (!readScreen(options.input, options, image, reason))
        return failure(inputLabel, reason);
    std::optional<ScreenImage> maskPicture;
    if (options.sprite.mask == MaskSource::Picture) {
        ConvertOptions maskOptions = options;
        maskOptions.from.reset();
        if (!readScreen(options.maskFile, maskOptions, maskPicture.emplace(), reason))
            return failure(options.maskFile, reason);
    }

    std::vector<std::uint8_t> output;
    const bool toStream = options.output == StandardStream;
    if (!encodeOutput(image, options, maskPicture ? &*maskPicture : nullptr, output, reason))
        return failure(toStream ? "standard output" : options.output, reason);
    const int status = writeOutput(options, output);
    // A tape that draws a compressed screen: how much room it takes, beside the screen's.
    if (status == EXIT_SUCCESS && options.compress && (*options.to == OutputKind::Tap || *options.to == OutputKind::Tzx))
        std::fprintf(toStream ? stderr : stdout, "%s: %zu bytes on tape (a plain screen's tape takes %d)\n",
                     toStream ? "standard output" : options.output.c_str(), output.size(),
                     *options.to == OutputKind::Tap ? PlainTapBytes : PlainTzxBytes);
    return status;
}

}  // namespace

int main(int argc, char* argv[])
{
    const ConvertCommandLine line = readConvertCommandLine(argc, argv);
    switch (line.request) {
    case ConvertRequest::Help: std::fputs(convertHelpText().c_str(), stdout); return EXIT_SUCCESS;
    case ConvertRequest::Version: std::printf("%s %s\n", Program, TAPIX_VERSION); return EXIT_SUCCESS;
    case ConvertRequest::Mistake: return usageError(line.mistake);
    case ConvertRequest::Run: break;
    }
    return convert(line.options);
}

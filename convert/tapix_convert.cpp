// SPDX-License-Identifier: GPL-2.0-or-later
// tapix-convert: screens, pictures, snapshots and tapes in; screens, pictures, tapes and
// source code out.
#include "codecs/code_export.h"
#include "codecs/image_file.h"
#include "codecs/input_decoding.h"
#include "codecs/spectrum_palette.h"
#include "codecs/tape.h"
#include "model/screen_codec.h"
#include "platform/files.h"
#include "platform/signals.h"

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
constexpr int MaxScale = 16;
constexpr const char* Program = "tapix-convert";
constexpr const char* StandardStream = "-";
// The name a tape or a C array takes when the output goes to standard output.
constexpr const char* StreamName = "screen";

enum class OutputKind { Scr, Png, Tap, Asm, Bin, CHeader, CSource };

struct NamedOutput {
    std::string_view word;
    OutputKind kind;
};

constexpr std::array<NamedOutput, 8> OutputWords = {{
    {"scr", OutputKind::Scr},
    {"png", OutputKind::Png},
    {"tap", OutputKind::Tap},
    {"asm", OutputKind::Asm},
    {"spr", OutputKind::Asm},
    {"bin", OutputKind::Bin},
    {"h", OutputKind::CHeader},
    {"c", OutputKind::CSource},
}};

struct Options {
    std::optional<InputKind> from;
    std::optional<OutputKind> to;
    int scale = 1;
    bool vgaPalette = false;
    bool loader = false;
    ExportLayout layout;
    QuantiseOptions quantise;
    std::string input;
    std::string output;
};

constexpr const char* UsageText =
    "Usage: tapix-convert [OPTIONS] INPUT OUTPUT\n"
    "Converts ZX Spectrum screens, pictures, snapshots and tapes.\n"
    "\n"
    "INPUT is read by its content (PNG, GIF, JPEG, BMP, .szx, .tzx), else by its\n"
    "extension (.sna, .z80, .tap, ...), else as a .scr screen. OUTPUT's kind follows\n"
    "its extension: .scr .png .tap .asm .spr .h .c .bin. '-' is standard input or output.\n"
    "\n"
    "  --from KIND        read INPUT as scr, png, gif, jpg, bmp, sna, z80, szx, tap or tzx\n"
    "  --to KIND          write OUTPUT as scr, png, tap, asm, spr, h, c or bin\n"
    "  --scale N          PNG: N times 256x192 (1 to 16, default 1)\n"
    "  --palette P        PNG: fuse (default) or vga, the editor's own colours\n"
    "  --loader           TAP: a BASIC loader before the screen\n"
    "  --order O          asm, C, bin: cell (default) or linear bitmap rows\n"
    "  --attributes A     asm, C, bin: cell (default) or separate\n"
    "  --dither D         pictures: none (default), ordered or diffusion\n"
    "  --bright B         pictures: auto (default), on or off\n"
    "  --prefer H         pictures: dark or bright halves of the palette when close\n"
    "  --exact            pictures: refuse any that is not exactly a screen\n"
    "  --partial          pictures: convert what can be read of one cut short\n"
    "  --crop X,Y         pictures: the screen's part from X,Y (found by itself inside\n"
    "                     an emulator's uniform border)\n"
    "  --help             show this text\n"
    "  --version          show the version\n";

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

bool outputKindOfWord(const std::string& word, OutputKind& kind)
{
    for (const NamedOutput& entry : OutputWords) {
        if (entry.word == word) {
            kind = entry.kind;
            return true;
        }
    }
    return false;
}

// One option's value out of a fixed list; false for any other word.
template <typename Value, std::size_t Count>
bool choose(const std::string& word,
            const std::array<std::pair<std::string_view, Value>, Count>& choices, Value& value)
{
    for (const auto& [name, choice] : choices) {
        if (name == word) {
            value = choice;
            return true;
        }
    }
    return false;
}

// "X,Y" of two whole numbers from 0.
bool parseOffset(const std::string& text, CropOffset& offset)
{
    const std::size_t comma = text.find(',');
    if (comma == std::string::npos)
        return false;
    const auto number = [](const std::string& part, int& value) {
        char* end = nullptr;
        errno = 0;
        const long n = std::strtol(part.c_str(), &end, 10);
        if (part.empty() || part[0] == '-' || part[0] == '+' || *end != '\0' || errno != 0 ||
            n > 1 << 20)
            return false;
        value = static_cast<int>(n);
        return true;
    };
    return number(text.substr(0, comma), offset.x) && number(text.substr(comma + 1), offset.y);
}

// Fills the options; an empty result means they are good, else it is the usage error.
std::string parseArguments(int argc, char* argv[], Options& options, bool& help, bool& version)
{
    std::vector<std::string> operands;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        std::string argument = argv[i];
        if (optionsEnded || argument == StandardStream || argument.rfind("--", 0) != 0) {
            if (!optionsEnded && argument.size() > 1 && argument[0] == '-' && argument != "-")
                return "unknown option '" + argument + "'";
            operands.push_back(argument);
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        std::string name = argument;
        std::optional<std::string> value;
        if (const std::size_t equals = argument.find('='); equals != std::string::npos) {
            name = argument.substr(0, equals);
            value = argument.substr(equals + 1);
        }
        const auto flag = [&](bool& target) {
            if (value)
                return "option '" + name + "' takes no value";
            target = true;
            return std::string();
        };
        if (name == "--help")
            return flag(help);
        if (name == "--version")
            return flag(version);
        if (name == "--loader") {
            if (auto error = flag(options.loader); !error.empty())
                return error;
            continue;
        }
        if (name == "--exact") {
            if (auto error = flag(options.quantise.exactOnly); !error.empty())
                return error;
            continue;
        }
        if (name == "--partial") {
            if (auto error = flag(options.quantise.partial); !error.empty())
                return error;
            continue;
        }
        if (!value) {
            if (i + 1 >= argc)
                return "option '" + name + "' needs a value";
            value = argv[++i];
        }
        const std::string& v = *value;
        const auto bad = [&] {
            return "bad value '" + v + "' for option '" + name + "'";
        };
        if (name == "--from") {
            InputKind kind = InputKind::Screen;
            if (!inputKindOfWord(v, kind))
                return bad();
            options.from = kind;
        } else if (name == "--to") {
            OutputKind kind = OutputKind::Scr;
            if (!outputKindOfWord(v, kind))
                return bad();
            options.to = kind;
        } else if (name == "--scale") {
            char* end = nullptr;
            errno = 0;
            const long scale = std::strtol(v.c_str(), &end, 10);
            if (v.empty() || *end != '\0' || errno != 0 || scale < 1 || scale > MaxScale)
                return bad();
            options.scale = static_cast<int>(scale);
        } else if (name == "--palette") {
            constexpr std::array<std::pair<std::string_view, bool>, 2> palettes = {
                {{"fuse", false}, {"vga", true}}};
            if (!choose(v, palettes, options.vgaPalette))
                return bad();
        } else if (name == "--order") {
            constexpr std::array<std::pair<std::string_view, ByteOrder>, 2> orders = {
                {{"cell", ByteOrder::Cell}, {"linear", ByteOrder::Linear}}};
            if (!choose(v, orders, options.layout.order))
                return bad();
        } else if (name == "--attributes") {
            constexpr std::array<std::pair<std::string_view, bool>, 2> placements = {
                {{"cell", false}, {"separate", true}}};
            if (!choose(v, placements, options.layout.separateAttributes))
                return bad();
        } else if (name == "--dither") {
            constexpr std::array<std::pair<std::string_view, Dither>, 3> dithers = {
                {{"none", Dither::None},
                 {"ordered", Dither::Ordered},
                 {"diffusion", Dither::Diffusion}}};
            if (!choose(v, dithers, options.quantise.dither))
                return bad();
        } else if (name == "--bright") {
            constexpr std::array<std::pair<std::string_view, BrightChoice>, 3> brights = {
                {{"auto", BrightChoice::Auto},
                 {"on", BrightChoice::On},
                 {"off", BrightChoice::Off}}};
            if (!choose(v, brights, options.quantise.bright))
                return bad();
        } else if (name == "--crop") {
            CropOffset offset;
            if (!parseOffset(v, offset))
                return bad();
            options.quantise.crop = offset;
        } else if (name == "--prefer") {
            constexpr std::array<std::pair<std::string_view, BrightPreference>, 2> halves = {
                {{"dark", BrightPreference::Dark}, {"bright", BrightPreference::Bright}}};
            if (!choose(v, halves, options.quantise.prefer))
                return bad();
        } else {
            return "unknown option '" + name + "'";
        }
    }
    if (help || version)
        return {};
    if (operands.size() != 2)
        return operands.size() < 2 ? "an INPUT and an OUTPUT are needed"
                                   : "too many operands: '" + operands[2] + "'";
    options.input = operands[0];
    options.output = operands[1];
    if (!options.to) {
        if (options.output == StandardStream)
            return "standard output needs its kind given with --to";
        OutputKind kind = OutputKind::Scr;
        if (!outputKindOfWord(extensionOf(options.output), kind))
            return "unknown output kind of '" + options.output +
                "' (use .scr .png .tap .asm .spr .h .c or .bin, or --to)";
        options.to = kind;
    }
    return {};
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

bool encodeOutput(const ScreenImage& image, const Options& options,
                  std::vector<std::uint8_t>& bytes, std::string& reason)
{
    const std::string name = options.output == StandardStream ? StreamName : options.output;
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
    case OutputKind::Tap: bytes = encodeTap(image, tapeNameOf(name), options.loader); return true;
    case OutputKind::Asm: bytes = textBytes(assemblerListing(image, options.layout)); return true;
    case OutputKind::Bin: bytes = exportBytes(image, options.layout); return true;
    case OutputKind::CHeader:
    case OutputKind::CSource:
        bytes = textBytes(
            cArray(image, options.layout, cIdentifierOf(name), *options.to == OutputKind::CHeader));
        return true;
    }
    return false;
}

int convert(const Options& options)
{
    const bool fromStream = options.input == StandardStream;
    const std::string inputLabel = fromStream ? "standard input" : options.input;
    std::vector<std::uint8_t> input;
    std::string reason;
    const bool read = fromStream ? readStandardInput(input, reason)
                                 : readInputFile(options.input, MaxInputBytes + 1, input, reason);
    if (!read)
        return failure(inputLabel, "cannot read: " + reason);
    if (input.size() > MaxInputBytes)
        return failure(inputLabel, "cannot read: larger than 64 MiB");

    ScreenImage image;
    const bool decoded = options.from
        ? decodeInput(input, *options.from, options.quantise, image, reason)
        : decodeDetectedInput(input, fromStream ? std::string() : options.input, options.quantise,
                              image, reason);
    if (!decoded)
        return failure(inputLabel, reason);
    if (!reason.empty())
        std::fprintf(stderr, "%s: '%s': warning: %s\n", Program, inputLabel.c_str(), reason.c_str());

    std::vector<std::uint8_t> output;
    const bool toStream = options.output == StandardStream;
    const std::string outputLabel = toStream ? "standard output" : options.output;
    if (!encodeOutput(image, options, output, reason))
        return failure(outputLabel, reason);
    const bool written = toStream ? writeStandardOutput(output, reason)
                                  : writeOutputFile(options.output, output, reason);
    if (!written)
        return failure(outputLabel, "cannot write: " + reason);
    return EXIT_SUCCESS;
}

}  // namespace

int main(int argc, char* argv[])
{
    // A closed output pipe or the file size limit is a write error like any other.
    ignoreWriteSignals();
    Options options;
    bool help = false;
    bool version = false;
    if (const std::string error = parseArguments(argc, argv, options, help, version);
        !error.empty())
        return usageError(error);
    if (help) {
        std::fputs(UsageText, stdout);
        return EXIT_SUCCESS;
    }
    if (version) {
        std::printf("%s %s\n", Program, TAPIX_VERSION);
        return EXIT_SUCCESS;
    }
    return convert(options);
}

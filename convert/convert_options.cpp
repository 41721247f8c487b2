// SPDX-License-Identifier: GPL-2.0-or-later
// The option table: each option's spellings, its value, its help line and what it sets.
#include "convert/convert_options.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <iterator>
#include <span>
#include <string_view>
#include <utility>

namespace {

// Turns the command line into ConvertOptions and prints the help from the same table.
// readConvertCommandLine finds each option in the table and runs its function, which stores the
// value through a Reading. Once all arguments are read, finishOperands settles the files and the
// output kind, and checkCombination refuses options that clash. That order matters, because
// checkCombination dereferences the output kind. Errors travel as text, an empty string meaning
// that all is well.
constexpr int MaxScale = 16;
constexpr const char* StandardStream = "-";
// The help words start after 21 characters, or further right for a longer spelling.
constexpr std::size_t HelpColumn = 21;
constexpr std::size_t HelpWidth = 80;

// A word serves both as the value of --to and as a file extension.
struct NamedOutput {
    std::string_view word;
    OutputKind kind;
};

// Searched in both directions, by word and by kind. The count must match the list: a larger one
// would leave entries with an empty word, which an empty extension would match.
constexpr std::array<NamedOutput, 12> OutputWords = {{
    {"scr", OutputKind::Scr},
    {"png", OutputKind::Png},
    {"tap", OutputKind::Tap},
    {"tzx", OutputKind::Tzx},
    {"sna", OutputKind::Sna},
    {"z80", OutputKind::Z80},
    {"zx0", OutputKind::Zx0},
    {"asm", OutputKind::Asm},
    {"spr", OutputKind::Spr},
    {"bin", OutputKind::Bin},
    {"h", OutputKind::CHeader},
    {"c", OutputKind::CSource},
}};

// One option's value out of a fixed list; false for any other word.
template <typename Value, std::size_t Count>
bool choose(const std::string& word,
            const std::array<std::pair<std::string_view, Value>, Count>& choices, Value& value)
{
    // Words are compared whole, and `value` keeps its old content when none matches.
    for (const auto& [name, choice] : choices) {
        if (name == word) {
            value = choice;
            return true;
        }
    }
    return false;
}

bool wholeNumber(const std::string& text, long low, long high, int& number)
{
    char* end = nullptr;
    // strtol reports a number out of range through errno but does not clear it on success, so it
    // is cleared here.
    errno = 0;
    const long value = std::strtol(text.c_str(), &end, 10);
    // Empty text needs its own test, because strtol then stops at the terminator just as it does
    // after a good number. The range is checked as a long, before the narrowing to int.
    if (text.empty() || *end != '\0' || errno != 0 || value < low || value > high)
        return false;
    number = static_cast<int>(value);
    return true;
}

// "X,Y" of two whole numbers from 0.
bool parseOffset(const std::string& text, CropOffset& offset)
{
    // Splits at the first comma: "8,16" gives x 8 and y 16. In "8,16,2" the second part is "16,2",
    // which fails at its comma.
    const std::size_t comma = text.find(',');
    if (comma == std::string::npos)
        return false;
    const auto number = [](const std::string& part, int& value) {
        char* end = nullptr;
        errno = 0;
        const long n = std::strtol(part.c_str(), &end, 10);
        // A part that begins with a sign is refused, so "+8" and "-0" fail although strtol would
        // read them. The ceiling is 1048576, well inside an int.
        if (part.empty() || part[0] == '-' || part[0] == '+' || *end != '\0' || errno != 0 ||
            n > 1 << 20)
            return false;
        value = static_cast<int>(n);
        return true;
    };
    // x may already be set when y fails, so the caller passes a local offset and drops it on
    // false.
    return number(text.substr(0, comma), offset.x) && number(text.substr(comma + 1), offset.y);
}

// Kept apart from the options, as a request for help or the version outranks everything else on
// the line.
enum class Answer { None, Help, Version };

// The table's functions capture nothing, so all they may change reaches them through these
// references. They must not outlive the reader's own variables.
struct Reading {
    ConvertOptions& options;
    Answer& answer;
};

// Sets what the option means; false when its value is not one it takes.
using Apply = bool (*)(Reading&, const std::string& value);

// A null valueName marks a flag. The reader relies on it to decide whether the next argument
// belongs to the option, and the help to decide what to show.
struct OptionEntry {
    std::string_view name;  // the long spelling, "--scale"
    char shortName;         // 'h' for -h, or 0
    const char* valueName;  // "N" for an option with a value, nullptr for a flag
    const char* help;
    // A plain function pointer, which a lambda without captures converts to; this lets the whole
    // table be constexpr.
    Apply apply;
};

// The help lists the options in this order. Each function returns false for a bad value, which the
// reader turns into the message. An option given twice runs twice, so for a plain setting the
// later value wins.
constexpr OptionEntry Options[] = {
    {"--from", 0, "KIND", "read INPUT as scr, png, gif, jpg, bmp, sna, z80, szx, tap or tzx",
     [](Reading& r, const std::string& v) {
         // Looked up into a local, so that `from` stays unset, meaning detection by content,
         // unless the word is known.
         InputKind kind = InputKind::Screen;
         if (!inputKindOfWord(v, kind))
             return false;
         r.options.from = kind;
         return true;
     }},
    {"--to", 0, "KIND", "write OUTPUT as scr, png, tap, tzx, sna, z80, zx0, asm, spr, h, c or bin",
     [](Reading& r, const std::string& v) {
         OutputKind kind = OutputKind::Scr;
         if (!outputKindOfWord(v, kind))
             return false;
         // An explicit kind takes precedence over the extension of OUTPUT in finishOperands.
         r.options.to = kind;
         return true;
     }},
    {"--scale", 0, "N", "PNG: N times 256x192 (1 to 16, default 1)",
     [](Reading& r, const std::string& v) {
         return wholeNumber(v, 1, MaxScale, r.options.scale);
     }},
    {"--palette", 0, "P", "PNG: fuse (default) or vga, the editor's own colours",
     [](Reading& r, const std::string& v) {
         constexpr std::array<std::pair<std::string_view, bool>, 2> palettes = {
             {{"fuse", false}, {"vga", true}}};
         return choose(v, palettes, r.options.vgaPalette);
     }},
    {"--loader", 0, nullptr, "TAP: a BASIC loader before the screen",
     [](Reading& r, const std::string&) {
         // The assignment's own value, true, is the answer.
         return r.options.loader = true;
     }},
    {"--cells", 0, "X,Y,W,H", "asm, C, bin: W x H cells from column X, row Y (default all)",
     [](Reading& r, const std::string& v) {
         // Records that a block option was used, whatever its value, so that checkCombination can
         // refuse it for a compressed screen or an output that is not code.
         r.options.spriteGiven = true;
         CellRegion region;
         // The numbers are stored in the order they are typed. "2,3,4,5" means column 2, row 3,
         // width 4 and height 5.
         int* const parts[] = {&region.column, &region.row, &region.width, &region.height};
         std::size_t start = 0;
         for (std::size_t i = 0; i < 4; ++i) {
             // The first three parts end at a comma and the fourth at the end of the text. A
             // missing comma or a fifth part is refused.
             const std::size_t comma = i < 3 ? v.find(',', start) : v.size();
             if (comma == std::string::npos ||
                 (i == 3 && v.find(',', start) != std::string::npos) ||
                 !wholeNumber(v.substr(start, comma - start), 0, ScreenColumns, *parts[i]))
                 return false;
             start = comma + 1;
         }
         r.options.sprite.region = region;
         // Each number alone was only held to 0 to ScreenColumns; whether the block as a whole
         // lies on the screen is decided here.
         return regionOnScreen(region);
     }},
    {"--layout", 0, "L", "asm, C, bin: cells (default), rows or columns",
     [](Reading& r, const std::string& v) {
         r.options.spriteGiven = true;
         constexpr std::array<std::pair<std::string_view, ByteLayout>, 3> layouts = {
             {{"cells", ByteLayout::Cells},
              {"rows", ByteLayout::Rows},
              {"columns", ByteLayout::Columns}}};
         return choose(v, layouts, r.options.sprite.layout);
     }},
    {"--order", 0, "O", "older spelling of --layout: cell or linear (rows)",
     [](Reading& r, const std::string& v) {
         r.options.spriteGiven = true;
         // Sets the same field as --layout, so the later of the two counts.
         constexpr std::array<std::pair<std::string_view, ByteLayout>, 2> orders = {
             {{"cell", ByteLayout::Cells}, {"linear", ByteLayout::Rows}}};
         return choose(v, orders, r.options.sprite.layout);
     }},
    {"--mask", 0, "M", "asm, C, bin: a mask byte per byte, auto or from picture FILE",
     [](Reading& r, const std::string& v) {
         r.options.spriteGiven = true;
         if (v.empty())
             return false;
         // Any word but auto is taken as a file name; a file called auto can be given as ./auto.
         // The name is cleared for auto, so that it replaces an earlier picture.
         r.options.sprite.mask = v == "auto" ? MaskSource::Auto : MaskSource::Picture;
         r.options.maskFile = v == "auto" ? std::string() : v;
         return true;
     }},
    {"--mask-order", 0, "O", "each mask byte before (default) or after its byte, or block",
     [](Reading& r, const std::string& v) {
         // Does not set spriteGiven, so on its own it is accepted with other output kinds.
         constexpr std::array<std::pair<std::string_view, MaskOrder>, 3> orders = {
             {{"before", MaskOrder::Before},
              {"after", MaskOrder::After},
              {"block", MaskOrder::Block}}};
         return choose(v, orders, r.options.sprite.maskOrder);
     }},
    {"--shifts", 0, "N", "asm, C, bin: 1, 2, 4 or 8 copies shifted 8/N pixels apart",
     [](Reading& r, const std::string& v) {
         r.options.spriteGiven = true;
         // A list and not a range, because only divisors of 8 give whole steps: 4 copies lie 2
         // pixels apart.
         constexpr std::array<std::pair<std::string_view, int>, 4> counts = {
             {{"1", 1}, {"2", 2}, {"4", 4}, {"8", 8}}};
         return choose(v, counts, r.options.sprite.shifts);
     }},
    {"--attributes", 0, "A", "asm, C, bin: none, cells (default) or block",
     [](Reading& r, const std::string& v) {
         // "cell" and "separate" are further spellings of "cells" and "block", accepted but not
         // named in the help.
         constexpr std::array<std::pair<std::string_view, AttributePlacement>, 5> placements = {
             {{"none", AttributePlacement::None},
              {"cells", AttributePlacement::Cells},
              {"block", AttributePlacement::Block},
              {"cell", AttributePlacement::Cells},
              {"separate", AttributePlacement::Block}}};
         AttributePlacement placement = AttributePlacement::Cells;
         if (!choose(v, placements, placement))
             return false;
         r.options.sprite.attributes = placement;
         return true;
     }},
    {"--syntax", 0, "S", "asm: pasmo (default), sjasmplus, z80asm, zmac, or c",
     [](Reading& r, const std::string& v) {
         // Choosing c makes an .asm output hold a C array, so checkCombination applies the rules
         // for C to it.
         constexpr std::array<std::pair<std::string_view, CodeSyntax>, 5> syntaxes = {
             {{"pasmo", CodeSyntax::Pasmo},
              {"sjasmplus", CodeSyntax::Sjasmplus},
              {"z80asm", CodeSyntax::Z80asm},
              {"zmac", CodeSyntax::Zmac},
              {"c", CodeSyntax::C}}};
         return choose(v, syntaxes, r.options.code.syntax);
     }},
    {"--base", 0, "B", "asm, C: numbers in hex (default), dec or bin",
     [](Reading& r, const std::string& v) {
         // Binary is accepted here whatever the output; the clash with C can only be seen once the
         // kind is known.
         constexpr std::array<std::pair<std::string_view, NumberBase>, 3> bases = {
             {{"hex", NumberBase::Hex}, {"dec", NumberBase::Dec}, {"bin", NumberBase::Bin}}};
         return choose(v, bases, r.options.code.base);
     }},
    {"--per-line", 0, "N", "asm, C: N bytes a line (default 8, C 12)",
     [](Reading& r, const std::string& v) {
         return wholeNumber(v, 1, MaxBytesPerLine, r.options.code.perLine);
     }},
    {"--name", 0, "NAME", "the label, C array and tape name (default the output's)",
     [](Reading& r, const std::string& v) {
         r.options.name = v;
         return !v.empty();
     }},
    {"--compress", 0, "zx0",
     "the screen as a ZX0 stream (.zx0, bin, asm, C, or a tap with --loader)",
     [](Reading& r, const std::string& v) {
         // Stores the comparison and returns it, so any word but zx0 is refused.
         return r.options.compress = v == "zx0";
     }},
    {"--rcs", 0, nullptr, "ZX0: the bitmap in column order first, which packs better",
     [](Reading& r, const std::string&) {
         // Means something only with a compressed screen or the decompressor; checkCombination
         // refuses it elsewhere.
         return r.options.columnOrder = true;
     }},
    {"--decompressor", 0, nullptr, "OUTPUT (asm or bin, no INPUT) is the Z80 decompressor",
     [](Reading& r, const std::string&) {
         // Changes how the operands are read: finishOperands then takes a single OUTPUT and no
         // input.
         return r.options.decompressor = true;
     }},
    {"--org", 0, "ADDRESS", "the decompressor's bytes run at ADDRESS (default 32768)",
     [](Reading& r, const std::string& v) {
         // The limits are those of a 16-bit address.
         return wholeNumber(v, 0, 65535, r.options.origin);
     }},
    {"--border", 0, "N", "sna, z80: the border colour 0 to 7 (default 7, white)",
     [](Reading& r, const std::string& v) {
         return wholeNumber(v, 0, 7, r.options.border);
     }},
    {"--out-dir", 0, "FOLDER", "each INPUT... to FOLDER/NAME.KIND, KIND given by --to",
     [](Reading& r, const std::string& v) {
         // A folder that is not empty is what switches finishOperands to many inputs, so an empty
         // one is refused.
         r.options.outDir = v;
         return !v.empty();
     }},
    {"--jobs", 0, "N", "with --out-dir: N conversions at once (default one per core)",
     [](Reading& r, const std::string& v) {
         // The lowest value is 1, which leaves 0 to mean that no number was given; workerCount
         // then uses the cores.
         return wholeNumber(v, 1, 1024, r.options.jobs);
     }},
    {"--dither", 0, "D", "pictures: none (default), ordered or diffusion",
     [](Reading& r, const std::string& v) {
         constexpr std::array<std::pair<std::string_view, Dither>, 3> dithers = {
             {{"none", Dither::None},
              {"ordered", Dither::Ordered},
              {"diffusion", Dither::Diffusion}}};
         return choose(v, dithers, r.options.quantise.dither);
     }},
    {"--bright", 0, "B", "pictures: auto (default), on or off",
     [](Reading& r, const std::string& v) {
         constexpr std::array<std::pair<std::string_view, BrightChoice>, 3> brights = {
             {{"auto", BrightChoice::Auto}, {"on", BrightChoice::On}, {"off", BrightChoice::Off}}};
         return choose(v, brights, r.options.quantise.bright);
     }},
    {"--prefer", 0, "H", "pictures: dark or bright halves of the palette when close",
     [](Reading& r, const std::string& v) {
         constexpr std::array<std::pair<std::string_view, BrightPreference>, 2> halves = {
             {{"dark", BrightPreference::Dark}, {"bright", BrightPreference::Bright}}};
         return choose(v, halves, r.options.quantise.prefer);
     }},
    {"--exact", 0, nullptr, "pictures: refuse any that is not exactly a screen",
     [](Reading& r, const std::string&) {
         return r.options.quantise.exactOnly = true;
     }},
    {"--partial", 0, nullptr, "pictures: convert what can be read of one cut short",
     [](Reading& r, const std::string&) {
         return r.options.quantise.partial = true;
     }},
    {"--crop", 0, "X,Y",
     "pictures: the screen's part from X,Y (found by itself inside an emulator's uniform border)",
     [](Reading& r, const std::string& v) {
         // Parsed into a local, so a half-read offset does not reach the options.
         CropOffset offset;
         if (!parseOffset(v, offset))
             return false;
         r.options.quantise.crop = offset;
         return true;
     }},
    {"--help", 'h', nullptr, "show this text",
     [](Reading& r, const std::string&) {
         // Set without a test, while --version gives way to an earlier request: with both on the
         // line, help wins in either order.
         r.answer = Answer::Help;
         return true;
     }},
    {"--version", 'V', nullptr, "show the version",
     [](Reading& r, const std::string&) {
         if (r.answer == Answer::None)
             r.answer = Answer::Version;
         return true;
     }},
};

// Long names must be typed in full, and a short one is exactly a dash and its letter, so "-hV" is
// not split into two. Returns null when nothing matches.
const OptionEntry* findOption(std::string_view name)
{
    for (const OptionEntry& entry : Options) {
        if (entry.name == name ||
            (entry.shortName != 0 && name.size() == 2 && name[0] == '-' &&
             name[1] == entry.shortName))
            return &entry;
    }
    return nullptr;
}

bool isOption(const std::string& argument)
{
    // A lone "-" is an operand, since it stands for standard input or output.
    return argument.size() > 1 && argument[0] == '-';
}

// Declared ahead because finishOperands ends by calling it.
std::string checkCombination(ConvertOptions& options);

// The operands' checks and the output kind from OUTPUT's extension; empty when good.
std::string finishOperands(const std::vector<std::string>& operands, ConvertOptions& options)
{
    // Comes first, as the decompressor reads no input. It returns without checkCombination, whose
    // rules concern a converted screen.
    if (options.decompressor) {
        if (operands.size() != 1)
            return "the decompressor takes an OUTPUT alone";
        options.output = operands[0];
        OutputKind kind = OutputKind::Asm;
        // The extension is consulted only when --to is absent; value_or below then keeps whichever
        // of the two was given.
        if (!options.to && !outputKindOfWord(extensionOf(options.output), kind))
            return "the decompressor is written as .asm or .bin";
        options.to = options.to.value_or(kind);
        if (*options.to != OutputKind::Asm && *options.to != OutputKind::Bin)
            return "the decompressor is written as .asm or .bin";
        return {};
    }
    if (!options.outDir.empty()) {
        if (operands.empty())
            return "--out-dir needs at least one INPUT";
        // There is no OUTPUT whose extension could tell the kind.
        if (!options.to)
            return "--out-dir needs the output kind given with --to";
        for (const std::string& input : operands)
            if (input == StandardStream)
                return "--out-dir reads files, not standard input";
        // runBatch takes its work from `inputs`. The single input and output filled in below are
        // replaced in each worker's copy of the options.
        options.inputs = operands;
        options.input = operands.front();
        options.output = options.outDir + "/" + operands.front();
        return checkCombination(options);
    }
    // Options have been taken out by now, so the count is of files alone. The first surplus
    // operand is named in the message.
    if (operands.size() != 2)
        return operands.size() < 2 ? "an INPUT and an OUTPUT are needed"
                                   : "too many operands: '" + operands[2] + "'";
    options.input = operands[0];
    options.output = operands[1];
    if (!options.to) {
        // "-" has no extension to go by.
        if (options.output == StandardStream)
            return "standard output needs its kind given with --to";
        OutputKind kind = OutputKind::Scr;
        if (!outputKindOfWord(extensionOf(options.output), kind))
            return "unknown output kind of '" + options.output +
                "' (use .scr .png .tap .tzx .sna .z80 .zx0 .asm .spr .h .c or .bin, or --to)";
        options.to = kind;
    }
    return checkCombination(options);
}

// The options that do not go together, once the output kind is known; empty when good.
std::string checkCombination(ConvertOptions& options)
{
    // Covers the two C kinds and an .asm written in C syntax, which all end up as a C array. The
    // kind must be set by now.
    const bool cOutput = *options.to == OutputKind::CHeader || *options.to == OutputKind::CSource ||
        (*options.to == OutputKind::Asm && options.code.syntax == CodeSyntax::C);
    if (cOutput && options.code.base == NumberBase::Bin)
        return "C has no binary numbers (use --base hex or dec)";
    // A .zx0 output is compressed by nature, so it takes on --compress here. It must precede the
    // tests below: it lets --rcs pass for a .zx0 and subjects the output to the rules for
    // compressed screens.
    if (*options.to == OutputKind::Zx0)
        options.compress = true;
    if (options.compress) {
        constexpr OutputKind packable[] = {OutputKind::Zx0,    OutputKind::Tap, OutputKind::Tzx,
                                           OutputKind::Bin,    OutputKind::Asm, OutputKind::CHeader,
                                           OutputKind::CSource};
        // Compressed bytes can stand alone, as code data, or on a tape; the picture, snapshot and
        // listing kinds have no place for them.
        if (std::find(std::begin(packable), std::end(packable), *options.to) == std::end(packable))
            return "a compressed screen is written as .zx0, .bin, .asm, .h, .c, or a .tap or .tzx "
                   "with --loader";
        // A plain screen on tape may go without a loader, but a compressed one needs code to
        // unpack it.
        if ((*options.to == OutputKind::Tap || *options.to == OutputKind::Tzx) && !options.loader)
            return "a compressed screen on tape needs --loader to draw it";
        // A compressed output is made from the full screen, so options that pick or arrange a
        // block of cells would have no effect.
        if (options.spriteGiven)
            return "--compress packs the whole screen (no --cells, --layout, --mask or --shifts)";
    }
    constexpr OutputKind codeOutputs[] = {OutputKind::Asm, OutputKind::Bin, OutputKind::CHeader,
                                          OutputKind::CSource};
    if (options.spriteGiven && !options.compress &&
        std::find(std::begin(codeOutputs), std::end(codeOutputs), *options.to) ==
            std::end(codeOutputs))
        return "--cells, --layout, --mask and --shifts are for .asm, .h, .c and .bin";
    if (options.columnOrder && !options.compress)
        return "--rcs orders the screen for --compress";
    // Each shifted copy would need its own bytes between the cells, so more than one copy goes
    // only with attributes kept apart or left out.
    if (options.sprite.shifts > 1 && options.sprite.attributes == AttributePlacement::Cells)
        return "shifted copies take their attributes as a block (use --attributes block or none)";
    return {};
}

}  // namespace

// The reverse of outputKindOfWord; batchOutputName uses the word as the extension. A kind absent
// from the table gives an empty string.
std::string outputWordOf(OutputKind kind)
{
    for (const NamedOutput& entry : OutputWords)
        if (entry.kind == kind)
            return std::string(entry.word);
    return {};
}

// `kind` is left alone when the word is unknown, so callers can preset it but must heed the
// result.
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

// Makes a single pass over the arguments, then settles the operands. The result says through
// `request` whether to convert, to show a text or to report `mistake`.
ConvertCommandLine readConvertCommandLine(int argc, char* argv[])
{
    ConvertCommandLine line;
    Answer answer = Answer::None;
    Reading reading{line.options, answer};
    std::vector<std::string> operands;
    // The first mistake is kept, and the reading goes on in case a request for the help or
    // the version follows it.
    const auto mistake = [&](std::string what) {
        if (line.mistake.empty())
            line.mistake = std::move(what);
    };
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        // Options and operands may be mixed in any order. After "--" even a name that begins with
        // a dash is a file.
        if (optionsEnded || !isOption(argument)) {
            operands.push_back(argument);
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        std::string name = argument;
        std::optional<std::string> value;
        // Only long options take a value after "=". The split is at the first one, so "--name=a=b"
        // gives the value "a=b", and "--name=" gives an empty value, which is not the same as
        // none.
        if (const std::size_t equals = argument.find('=');
            argument.rfind("--", 0) == 0 && equals != std::string::npos) {
            name = argument.substr(0, equals);
            value = argument.substr(equals + 1);
        }
        const OptionEntry* entry = findOption(name);
        if (entry == nullptr) {
            mistake("unknown option '" + name + "'");
            continue;
        }
        // Messages use the long spelling even when the short one was typed.
        const std::string spelling(entry->name);
        if (entry->valueName == nullptr) {
            // Tests whether a value was given, not whether it is empty, so "--loader=" is a
            // mistake too.
            if (value)
                mistake("option '" + spelling + "' takes no value");
            else
                entry->apply(reading, {});
            continue;
        }
        if (!value) {
            if (i + 1 >= argc) {
                mistake("option '" + spelling + "' needs a value");
                continue;
            }
            // The next argument is taken as it stands, even with a leading dash, and the increment
            // keeps it from being read again as an operand.
            value = argv[++i];
        }
        if (!entry->apply(reading, *value))
            mistake("bad value '" + *value + "' for option '" + spelling + "'");
    }
    // Help and version are answered before any mistake is reported, so a line with an unknown
    // option and --help still shows the help. The operands are not checked either.
    if (answer != Answer::None) {
        line.request = answer == Answer::Help ? ConvertRequest::Help : ConvertRequest::Version;
        return line;
    }
    // Skipped after a mistake, as the options may be only partly set and the first message is the
    // one to show.
    if (line.mistake.empty())
        line.mistake = finishOperands(operands, line.options);
    if (!line.mistake.empty())
        line.request = ConvertRequest::Mistake;
    return line;
}

// Starts with a fixed introduction and adds one entry for each row of the table, so a new option
// appears without further work. The kinds named in the introduction are plain text and must be
// kept in step by hand.
std::string convertHelpText()
{
    std::string text =
        "Usage: tapix-convert [OPTIONS] INPUT OUTPUT\n"
        "       tapix-convert [OPTIONS] --to KIND --out-dir FOLDER INPUT...\n"
        "       tapix-convert --decompressor [--rcs] [--org ADDRESS] OUTPUT\n"
        "Converts ZX Spectrum screens, pictures, snapshots and tapes.\n"
        "\n"
        "INPUT is read by its content (PNG, GIF, JPEG, BMP, .szx, .tzx), else by its\n"
        "extension (.sna, .z80, .tap, ...), else as a .scr screen. OUTPUT's kind follows\n"
        "its extension: .scr .png .tap .tzx .sna .z80 .zx0 .asm .spr .h .c .bin. '-' is\n"
        "standard input or output.\n"
        "\n";
    for (const OptionEntry& entry : Options) {
        std::string spelling = "  ";
        if (entry.shortName != 0)
            spelling += std::string("-") + entry.shortName + ", ";
        spelling += entry.name;
        if (entry.valueName != nullptr)
            spelling += std::string(" ") + entry.valueName;
        // Pads to the help column. A spelling too long for it still gets one blank, so it never
        // runs into the words.
        spelling.resize(std::max(spelling.size() + 1, HelpColumn), ' ');
        // The help's words wrapped to the width of a terminal, under the first line's.
        std::string line = spelling;
        std::string_view words = entry.help;
        while (!words.empty()) {
            const std::size_t space = words.find(' ');
            const std::string_view word = words.substr(0, space);
            // A line longer than the spelling already holds a word. Without that test a word too
            // wide for the terminal would first leave a line with no help on it. A line of exactly
            // 80 characters is kept.
            if (line.size() > spelling.size() && line.size() + 1 + word.size() > HelpWidth) {
                text += line + "\n";
                // Later lines are indented by the padded spelling's width, so the words stay under
                // one another.
                line = std::string(spelling.size(), ' ');
            } else if (line.size() > spelling.size()) {
                line += ' ';
            }
            line += word;
            // Without a further space, `word` was the whole rest, and the empty view ends the
            // loop.
            words = space == std::string_view::npos ? std::string_view() : words.substr(space + 1);
        }
        text += line + "\n";
    }
    return text;
}

// SPDX-License-Identifier: GPL-2.0-or-later
// tapix-convert's command line: the options it takes, read from one table that also
// writes the help text.
#pragma once

#include "codecs/code_export.h"
#include "codecs/code_syntax.h"
#include "codecs/image_to_screen.h"
#include "codecs/input_kind.h"

#include <optional>
#include <string>
#include <vector>

enum class OutputKind { Scr, Png, Tap, Tzx, Sna, Z80, Asm, Spr, Bin, CHeader, CSource, Zx0 };

struct ConvertOptions {
    std::optional<InputKind> from;
    std::optional<OutputKind> to;
    int scale = 1;
    bool vgaPalette = false;
    bool loader = false;
    SpriteLayout sprite;
    std::string maskFile;  // the picture of the opaque pixels, for --mask FILE
    CodeStyle code;
    std::optional<std::string> name;  // the label, array and tape name
    bool spriteGiven = false;         // a region, layout, mask or shift was asked for
    bool compress = false;            // the screen as a ZX0 stream
    bool columnOrder = false;         // its bitmap in column order first
    bool decompressor = false;        // OUTPUT is the Z80 decompressor, there is no INPUT
    int origin = 32768;               // where the decompressor's bytes are to run
    int border = 7;                   // a snapshot's border colour
    QuantiseOptions quantise;
    std::string input;
    std::string output;
    std::string outDir;               // many inputs, each written to outDir/NAME.KIND
    std::vector<std::string> inputs;  // for outDir
    int jobs = 0;                     // conversions at once; 0 for one per core
};

enum class ConvertRequest { Run, Help, Version, Mistake };

struct ConvertCommandLine {
    ConvertRequest request = ConvertRequest::Run;
    std::string mistake;  // the usage error, for Mistake
    ConvertOptions options;
};

// Reads the arguments. A help or version request anywhere wins over any mistake, so that
// "--help --bogus" and "--bogus --help" both show the help.
ConvertCommandLine readConvertCommandLine(int argc, char* argv[]);

// The help text, its option lines from the same table the reader uses.
std::string convertHelpText();

// The extension of an output kind ("png").
std::string outputWordOf(OutputKind kind);

// The kind an output word or extension names ("png", "h", ...); false for none.
bool outputKindOfWord(const std::string& word, OutputKind& kind);

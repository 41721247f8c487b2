// SPDX-License-Identifier: GPL-2.0-or-later
// Bytes as source code: data lines in the syntax of an assembler, or a C array.
#pragma once

#include <cstdint>
#include <span>
#include <string>

enum class CodeSyntax { Pasmo, Sjasmplus, Z80asm, Zmac, C };

enum class NumberBase { Hex, Dec, Bin };

struct CodeStyle {
    CodeSyntax syntax = CodeSyntax::Pasmo;
    NumberBase base = NumberBase::Hex;
    int perLine = 0;  // bytes on a line; 0 for the syntax's own default
};

inline constexpr int MaxBytesPerLine = 255;

// A label line and data lines (LF ends) that the syntax's assembler turns into `bytes`:
// pasmo "name:" defb #FF, sjasmplus "name" db $FF, z80asm "name:" defb 0xFF, zmac "name:"
// db 0FFh; binary as %11111111, or 11111111b for zmac.
std::string assemblerData(std::span<const std::uint8_t> bytes, const std::string& label,
                          const CodeStyle& style);

// `bytes` as a C array: static behind an include guard for a header, a definition with
// external linkage (declared extern first, so that C++ keeps it too) for a source file.
// Takes hex or decimal; C has no binary constants.
std::string cArray(std::span<const std::uint8_t> bytes, const std::string& identifier,
                   bool forHeader, const CodeStyle& style);

// A name that C, C++ and the assemblers all take: other characters as '_', a leading digit
// or an empty name prefixed, a keyword, register or mnemonic given a trailing '_'.
std::string codeIdentifierOf(const std::string& name);

// The identifier of an output file: its base name without the extension.
std::string codeIdentifierOfFile(const std::string& fileName);

// SPDX-License-Identifier: GPL-2.0-or-later
// Z80 code of our own for ZX0 streams: the decompressor, the routine that puts a screen
// in column order back in place, and the code block of a tape that draws a compressed
// screen. Each comes as assembler source (pasmo and z80asm take it) and as its bytes.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

struct Z80Code {
    std::string source;  // without an org line: the bytes are for `origin`
    std::vector<std::uint8_t> bytes;
};

inline constexpr int ScreenLoaderOrigin = 32768;
// Where a column-order screen is unpacked before it is put in place.
inline constexpr int ColumnOrderBuffer = 49152;

// dzx0 (HL: the stream, DE: where to write) and, with `columnOrder`, drcs (HL: a screen
// in column order, written to 16384 in screen order). They use AF, BC, DE, HL and the
// stack, and keep the last offset in two bytes of their own.
Z80Code zx0Decompressor(bool columnOrder, int origin);

// The code block at ScreenLoaderOrigin: unpacks `stream` to the screen (through the
// buffer for column order) and returns.
Z80Code screenLoaderCode(std::span<const std::uint8_t> stream, bool columnOrder);

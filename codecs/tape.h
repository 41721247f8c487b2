// SPDX-License-Identifier: GPL-2.0-or-later
// Tapes: the screen found on a .tap or .tzx, and a screen written as a .tap.
#pragma once

#include "codecs/input_kind.h"
#include "model/screen_image.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// The first code block of 6912 bytes or loaded at 16384 (or a headerless data block of
// 6912 bytes); false, with the reason, when the tape cannot be read or holds none. A block
// shorter than a screen is given as it is, with a warning in `reason`.
bool tapeScreenBytes(std::span<const std::uint8_t> bytes, InputKind kind,
                     std::vector<std::uint8_t>& screen, std::string& reason);

// The 10-character tape name for an output file: its base name without extension,
// cut to 10 characters or padded with spaces, characters outside printable ASCII as '?'.
std::string tapeNameOf(const std::string& fileName);

// A standard header and a code block of the screen at 16384, after a BASIC loader
// (10 LOAD "" SCREEN$: PAUSE 0, starting at line 10) when asked.
std::vector<std::uint8_t> encodeTap(const ScreenImage& image, const std::string& tapeName,
                                    bool withLoader);

// The pieces of a .tap for other writers of tapes.
inline constexpr std::uint8_t TapHeaderFlag = 0x00;
inline constexpr std::uint8_t TapDataFlag = 0xFF;
inline constexpr std::uint8_t TapProgramType = 0;
inline constexpr std::uint8_t TapCodeType = 3;

void appendTapWord(std::vector<std::uint8_t>& bytes, int word);
// One block: its length, the flag, the bytes and their XOR checksum.
void appendTapBlock(std::vector<std::uint8_t>& tap, std::uint8_t flag,
                    std::span<const std::uint8_t> bytes);
// A standard 17-byte header block.
void appendTapHeader(std::vector<std::uint8_t>& tap, std::uint8_t type, const std::string& name,
                     int length, int parameter1, int parameter2);

// The blocks of a .tap as standard-speed blocks of a TZX file (version 1.20), each followed
// by a second's pause.
std::vector<std::uint8_t> tzxOfTap(std::span<const std::uint8_t> tap);

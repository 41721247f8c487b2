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

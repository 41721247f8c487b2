// SPDX-License-Identifier: GPL-2.0-or-later
// The screen of a .sna, .z80 or .szx snapshot: the 48K memory at 16384.
#pragma once

#include "codecs/input_kind.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// The bytes of screen memory at 16384 in .scr layout; false, with the reason, when the
// snapshot cannot be read or holds no memory there.
bool snapshotScreenBytes(std::span<const std::uint8_t> bytes, InputKind kind,
                         std::vector<std::uint8_t>& screen, std::string& reason);

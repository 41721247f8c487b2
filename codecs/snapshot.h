// SPDX-License-Identifier: GPL-2.0-or-later
// The screen of a .sna, .z80 or .szx snapshot: the one the video shows, page 5 at 16384
// or, on a 128K machine showing its shadow screen, page 7.
#pragma once

#include "codecs/input_kind.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// The bytes of the screen shown, in .scr layout; false, with the reason, when the
// snapshot cannot be read or holds no memory there.
bool snapshotScreenBytes(std::span<const std::uint8_t> bytes, InputKind kind,
                         std::vector<std::uint8_t>& screen, std::string& reason);

// SPDX-License-Identifier: GPL-2.0-or-later
// The shortest ZX0 stream of a block of bytes.
#pragma once

#include "codecs/zx0_format.h"

#include <cstdint>
#include <span>
#include <vector>

// A parse of `data` (not empty) whose stream has the fewest bits the format allows.
std::vector<Zx0Block> zx0OptimalParse(std::span<const std::uint8_t> data);

// zx0Encode of the optimal parse.
std::vector<std::uint8_t> zx0Compress(std::span<const std::uint8_t> data);

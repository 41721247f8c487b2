// SPDX-License-Identifier: GPL-2.0-or-later
// A .z80 checked, and cut down, before libspectrum reads it. Of a version 2 or 3 file the
// library takes each block without checking that it unpacks to a whole page, reads past
// the end of a file whose last block header or run is cut short, and loses the memory of
// an Interface 1 or +D ROM page given twice; of a version 1 file it loses the memory of
// one that unpacks short.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// False, with the reason, when a block is cut short or unpacks to less than a page (or the
// 48K of version 1 to other than 48K). Else
// `file` is what the library should read: `bytes` itself, or, when it holds ROM pages of
// an interface (page 1), which the screen does not need, the rest of it in `storage`.
bool z80ForLibrary(std::span<const std::uint8_t> bytes, std::vector<std::uint8_t>& storage,
                   std::span<const std::uint8_t>& file, std::string& reason);

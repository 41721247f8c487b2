// SPDX-License-Identifier: GPL-2.0-or-later
// The layout of a .z80 snapshot's headers, as the input's kind is told from and as its
// blocks are checked. Version 1 has its program counter in the first header and the 48K
// after it, packed up to an end mark or stored whole; versions 2 and 3 have program
// counter 0 there and a second header whose length tells them apart.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

inline constexpr std::size_t Z80HeaderBytes = 30;
inline constexpr std::size_t Z80ProgramCounterAt = 6;
inline constexpr std::size_t Z80FlagsAt = 12;
// In the flags byte: version 1's memory is packed.
inline constexpr std::uint8_t Z80Version1Packed = 0x20;
inline constexpr std::size_t Z80Version1MemoryBytes = 49152;
inline constexpr std::array<std::uint8_t, 4> Z80EndMark = {0x00, 0xED, 0xED, 0x00};
// The lengths of the second header: version 2, then version 3's two.
inline constexpr std::array<std::size_t, 3> Z80SecondHeaderBytes = {23, 54, 55};

inline bool isZ80SecondHeaderLength(std::size_t length)
{
    return std::find(Z80SecondHeaderBytes.begin(), Z80SecondHeaderBytes.end(), length) !=
        Z80SecondHeaderBytes.end();
}

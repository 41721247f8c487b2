// SPDX-License-Identifier: GPL-2.0-or-later
// What the loaders' BASIC lines are made of: keyword tokens, the marker before a number's
// five-byte form, the end of a line, and the line they start at.
#pragma once

#include <cstdint>

inline constexpr int LoaderLine = 10;
inline constexpr std::uint8_t TokenScreen = 0xAA;
inline constexpr std::uint8_t TokenCode = 0xAF;
inline constexpr std::uint8_t TokenUsr = 0xC0;
inline constexpr std::uint8_t TokenLoad = 0xEF;
inline constexpr std::uint8_t TokenPause = 0xF2;
inline constexpr std::uint8_t TokenRandomize = 0xF9;
inline constexpr std::uint8_t TokenClear = 0xFD;
inline constexpr std::uint8_t NumberMarker = 0x0E;
inline constexpr std::uint8_t EndOfLine = 0x0D;

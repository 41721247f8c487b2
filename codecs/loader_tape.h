// SPDX-License-Identifier: GPL-2.0-or-later
// A tape that loads a compressed screen and draws it itself:
//   10 CLEAR 32767: LOAD "" CODE: RANDOMIZE USR 32768: PAUSE 0
// then one code block at 32768 holding the decompressor and the stream.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

std::vector<std::uint8_t> encodeCompressedLoaderTap(std::span<const std::uint8_t> stream,
                                                    bool columnOrder, const std::string& tapeName);

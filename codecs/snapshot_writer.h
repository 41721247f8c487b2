// SPDX-License-Identifier: GPL-2.0-or-later
// A 48K snapshot that shows a screen when an emulator opens it.
#pragma once

#include "model/screen_image.h"

#include <cstdint>
#include <string>
#include <vector>

enum class SnapshotKind { Sna, Z80 };

// The screen at 16384, the border colour, and the processor with interrupts off in a
// jump to itself at 32768, so the picture stays as it is. False, with the reason, when the
// library cannot be had or cannot write it.
bool encodeScreenSnapshot(const ScreenImage& image, int border, SnapshotKind kind,
                          std::vector<std::uint8_t>& bytes, std::string& reason);

// SPDX-License-Identifier: GPL-2.0-or-later
// The screen's bytes for other people's builds: raw, as assembler db lines, as a C array.
#pragma once

#include "model/screen_image.h"

#include <cstdint>
#include <string>
#include <vector>

enum class ByteOrder {
    Cell,    // cell by cell, row-major, each cell's pattern top line first
    Linear,  // the 192 bitmap rows top to bottom
};

struct ExportLayout {
    ByteOrder order = ByteOrder::Cell;
    // Cell order only: the attributes in a block of their own after the patterns instead of
    // each cell's listing colour byte after its pattern. Linear order always has the block.
    bool separateAttributes = false;
};

// Without separate attributes each cell carries the listing's colour byte (PC colours,
// bright added to black too); the block of its own holds the screen's attribute bytes.
std::vector<std::uint8_t> exportBytes(const ScreenImage& image, const ExportLayout& layout);

// db lines with CR LF ends that pasmo assembles to exportBytes; the default layout gives
// the editor's sprite listing byte for byte.
std::string assemblerListing(const ScreenImage& image, const ExportLayout& layout);

// A C array of exportBytes named `identifier`: a static array behind an include guard for
// a header, a definition with external linkage for a source file.
std::string cArray(const ScreenImage& image, const ExportLayout& layout,
                   const std::string& identifier, bool forHeader);

// A C identifier from an output file's base name.
std::string cIdentifierOf(const std::string& fileName);

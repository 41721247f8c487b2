// SPDX-License-Identifier: GPL-2.0-or-later
// Any input the programs accept, turned into a screen.
#pragma once

#include "codecs/image_file.h"
#include "codecs/image_to_screen.h"
#include "codecs/input_kind.h"
#include "model/screen_image.h"

#include <cstdint>
#include <span>
#include <string>

// The largest input file read: room for the largest picture read in any form, 16 bits a
// channel with transparency and no compression (pictures are capped by their pixels).
inline constexpr std::size_t MaxInputBytes =
    static_cast<std::size_t>(MaxImagePixels) * 8 + (1u << 20);

// Decodes bytes of a known kind; a screen by the short and long file rule. False, with the
// reason, when an image, snapshot or tape cannot be read or converted; true with a
// warning in `reason` (else empty) when it converts but lacks part of a screen.
bool decodeInput(std::span<const std::uint8_t> bytes, InputKind kind,
                 const QuantiseOptions& options, ScreenImage& image, std::string& reason);

// The kind detected from the bytes and the name; a file named .scr that a signature made
// look like something else and that does not decode as it is still read as a screen.
bool decodeDetectedInput(std::span<const std::uint8_t> bytes, const std::string& name,
                         const QuantiseOptions& options, ScreenImage& image, std::string& reason);

// What the editor opens: images without dithering and with automatic bright; a screen or
// a file of unknown kind byte for byte as before.
bool decodeInputToScreen(std::span<const std::uint8_t> bytes, const std::string& name,
                         ScreenImage& image, std::string& reason);

// The editor's load: the named file read through the files service and decoded as above;
// false, with the reason, when it cannot be read or converted, also when memory runs out
// ("Cannot allocate memory"). Where the libraries are loaded on first use (codecs/loaded/)
// this runs in a process of its own, so that the libraries a file needs, what they start
// and the memory its decoding took leave with that process, and a library that crashes on
// a damaged file cannot take the editor's work with it.
bool loadInputFile(const std::string& fileName, ScreenImage& image, std::string& reason);

// The same in the calling process.
bool loadInputFileHere(const std::string& fileName, ScreenImage& image, std::string& reason);

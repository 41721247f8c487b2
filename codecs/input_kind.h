// SPDX-License-Identifier: GPL-2.0-or-later
// What an input file holds: told by its signature where it has one, else by its name's
// extension, else a screen.
#pragma once

#include <cstdint>
#include <span>
#include <string>

enum class InputKind { Screen, Png, Gif, Jpeg, Bmp, Sna, Z80, Szx, Tap, Tzx };

// An empty name (standard input) lets the content tell snapshots and tapes without a
// signature (.sna by its length, .z80 by its header, .tap by its chain of blocks) from a
// screen of 6912 bytes.
InputKind detectInputKind(std::span<const std::uint8_t> bytes, const std::string& name);

// The kind a file with this name's extension holds; Screen when the extension names none.
InputKind inputKindOfExtension(const std::string& name);

// The kind of a word such as "png" or "z80" (what an option names); false for none.
bool inputKindOfWord(const std::string& word, InputKind& kind);

// A few bytes that other files may begin with by chance (a JPEG's FF D8 FF, a BMP's "BM").
bool hasWeakSignature(InputKind kind);
bool isImageKind(InputKind kind);
bool isSnapshotKind(InputKind kind);
bool isTapeKind(InputKind kind);

// The lower-case extension of a name without its dot; empty when it has none.
std::string extensionOf(const std::string& name);

// SPDX-License-Identifier: GPL-2.0-or-later
// The files service: input files read into bytes, output files written whole or not at
// all, and the numbered names of the files the program saves.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

// Reads at most maxBytes of the named file; a read error counts as its end. Any file
// that opens is read (a pipe or device as its data comes, the window answering
// meanwhile); a folder, a file that cannot be opened, a pipe that brought nothing within
// 10 seconds, or a leave request while waiting gives false with the reason ("No such file
// or directory", "Is a directory", ...).
bool readInputFile(const std::string& name, std::size_t maxBytes, std::vector<std::uint8_t>& bytes,
                   std::string& reason);

// At most maxBytes from the start of a regular file, never waiting on a FIFO's writer;
// false for anything else or a file that cannot be opened. A read error counts as the end
// of the file.
bool readTextFile(const std::string& name, std::size_t maxBytes, std::vector<std::uint8_t>& bytes);

// Writes the bytes to a new file, flushed to disk, and names it with the first name from
// nextName that nothing of any kind has yet, then flushes the folder; never replaces
// anything, also when another process takes names meanwhile. nextName is called at least
// once; name is the last name tried. False, with the reason, and nothing left behind
// otherwise.
bool writeNewFile(std::span<const std::uint8_t> bytes, const std::function<std::string()>& nextName,
                  std::string& name, std::string& reason);

// Writes the bytes to a file without a name (or a short locked temporary name) beside the
// named file, flushes them to disk and only then names it, replacing an earlier regular
// file of that name (its mode kept), and flushes the folder. A FIFO or device is written
// into as it is, a symbolic link is followed, and a file with other hard links is written
// in place once a complete copy is safe. False, with the reason, and nothing left behind
// otherwise.
bool writeOutputFile(const std::string& name, std::span<const std::uint8_t> bytes,
                     std::string& reason);

// The output file name for the counter's number ("%4.4X" and the extension); raises the
// counter, which .scr and .spr files share and which starts at 1.
std::string takeOutputFileName(int& fileCounter, const char* extension);

struct SaveResult {
    std::string fileName;
    bool written = false;
    std::string reason;
};

// Writes the bytes as the next free numbered file with the extension: numbers whose name
// is in use are skipped, and the number tried last is used up whether or not the write
// succeeds.
SaveResult saveNumberedFile(int& fileCounter, const char* extension,
                            std::span<const std::uint8_t> bytes);

// The name as it may be shown in a message line: valid UTF-8 as it is, but control
// characters, invalid bytes and backslashes as \xHH escapes, so that no name can move the
// terminal's cursor, change its colours or split the line.
std::string printableFileName(const std::string& name);

// SPDX-License-Identifier: GPL-2.0-or-later
// The files service: the parts of a path, input files read into bytes, output files
// written whole or not at all, and the numbered names of the files the program saves.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

// True for a character the system separates a path's parts with: '/', and on Windows also
// '\\' and a drive's ':'. Each files implementation defines it.
bool isPathSeparator(char c);
// A path's last part (what follows its last separator); that part's extension without the
// dot, as written, empty when the part has no dot; and that part without its extension,
// except that a part whose only dot comes first is all name (".tap": extension "tap",
// stem ".tap", as the kinds and the names made from it always had them).
std::string fileBaseName(const std::string& path);
std::string fileExtension(const std::string& path);
std::string fileStem(const std::string& path);

// A regular file: neither a folder nor a pipe nor a device. Only such a file is read past
// the size of a screen.
bool isRegularFile(const std::string& name);

// The standard streams as a converter uses them: its input read until it ends or holds
// at least maxBytes, and its output written whole; false with the reason otherwise. And
// work run with standard error sent nowhere where the system can, for a library that
// prints messages of its own.
bool readStandardInput(std::size_t maxBytes, std::vector<std::uint8_t>& bytes, std::string& reason);
bool writeStandardOutput(std::span<const std::uint8_t> bytes, std::string& reason);
void withoutStandardError(const std::function<void()>& work);
// Whether standard error is a terminal, where a progress line may be redrawn in place.
bool standardErrorIsTerminal();

// Reads at most maxBytes of the named file; a read error counts as its end. Any file
// that opens is read (a pipe or device as its data comes, the window answering
// meanwhile); a folder, a file that cannot be opened, a pipe that brought nothing within
// 10 seconds, or a leave request while waiting gives false with the reason ("No such file
// or directory", "Is a directory", ...).
bool readInputFile(const std::string& name, std::size_t maxBytes, std::vector<std::uint8_t>& bytes,
                   std::string& reason);

// An input file's bytes as the converter reads them: a regular file mapped into memory
// where the system can, else read as readInputFile reads it. A mapping is undone when the
// last copy of `mapping` goes.
struct InputBytes {
    std::vector<std::uint8_t> read;
    std::shared_ptr<const std::uint8_t> mapping;
    std::size_t mappedSize = 0;

    std::span<const std::uint8_t> bytes() const
    {
        return mapping ? std::span<const std::uint8_t>(mapping.get(), mappedSize)
                       : std::span<const std::uint8_t>(read);
    }
};
bool openInputBytes(const std::string& name, std::size_t maxBytes, InputBytes& input,
                    std::string& reason);
// Gives back the memory of the whole pages within `part` of a mapped input (they read the
// same afterwards, from the file), so that a decoder going through a large file holds
// little of it at a time; does nothing for bytes that are not a mapped input's.
void releaseInputPages(std::span<const std::uint8_t> part);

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

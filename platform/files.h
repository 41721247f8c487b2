// The files service: input files read into bytes, output files written whole or not at
// all, and the numbered names of the files the program saves.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// Reads at most maxBytes of the named file; a read error counts as its end. Regular
// files and pipes are read; anything else, or a file that cannot be opened, gives false
// with the reason ("No such file or directory", "Is a directory").
bool readInputFile(const std::string& name, std::size_t maxBytes, std::vector<std::uint8_t>& bytes,
                   std::string& reason);

// The whole of a regular file, never waiting on a FIFO's writer; false for anything else
// or a file that cannot be opened. A read error counts as the end of the file.
bool readTextFile(const std::string& name, std::vector<std::uint8_t>& bytes);

// Writes the bytes under a temporary name in the same directory and gives the file its
// name only when every write and the close succeeded; an earlier file of that name is
// replaced. False, with the reason, and nothing left behind otherwise.
bool writeOutputFile(const std::string& name, std::span<const std::uint8_t> bytes,
                     std::string& reason);

// The output file number shared by .scr and .spr files; 1 when the program starts.
extern int fileCounter;

// The output file name for the next number ("%4.4X" and the extension); raises fileCounter.
std::string takeOutputFileName(const char* extension);

struct SaveResult {
    std::string fileName;
    bool written = false;
    std::string reason;
};

// Writes the bytes as the next numbered file with the extension; the number is used up
// whether or not the write succeeds.
SaveResult saveNumberedFile(const char* extension, std::span<const std::uint8_t> bytes);

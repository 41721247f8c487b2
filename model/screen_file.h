// .scr screen files: the Spectrum's interleaved screen memory, read into and written
// from the screen image, and the number that names every output file.
#pragma once

#include <string>

// The output file number shared by .scr and .spr files; 1 when the program starts.
extern int fileCounter;

// The output file name for the next number ("%4.4X" and the extension); raises fileCounter.
std::string takeOutputFileName(const char* extension);

// Exchanges the pixel-line and character-row fields of a row number: a file row
// becomes a linear row and back.
constexpr int interleavedRow(int row)
{
    return (row & 0xC0) | ((row & 7) << 3) | ((row >> 3) & 7);
}

// False when the file cannot be opened (or is not a regular file or pipe); the image is
// then untouched. Missing bytes read as 0xFF.
bool loadScreenFile(const char* fileName);

struct SaveResult {
    std::string fileName;
    bool written = false;
};

// Writes the image as the next numbered NNNN.scr.
SaveResult saveScreenFile();

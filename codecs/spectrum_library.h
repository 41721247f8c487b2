// What the snapshot and tape readers share of libspectrum: starting it once and catching
// its error messages instead of letting it print them.
#pragma once

#include <string>

// Starts the library on first use and forgets the last message.
void prepareSpectrumLibrary();

// The last message the library gave since prepareSpectrumLibrary, or `fallback`.
std::string spectrumLibraryError(const std::string& fallback);

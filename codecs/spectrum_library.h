// SPDX-License-Identifier: GPL-2.0-or-later
// libspectrum as the snapshot and tape readers reach it: a table of the functions they
// call, bound at link time or loaded on first use, started once, its messages caught.
#pragma once

#include <libspectrum.h>

#include <string>

struct SpectrumFunctions {
    decltype(&libspectrum_init) init = nullptr;
    libspectrum_error_function_t* errorFunction = nullptr;
    decltype(&libspectrum_snap_alloc) snapAlloc = nullptr;
    decltype(&libspectrum_snap_free) snapFree = nullptr;
    decltype(&libspectrum_snap_read) snapRead = nullptr;
    decltype(&libspectrum_snap_pages) snapPages = nullptr;
    decltype(&libspectrum_snap_write) snapWrite = nullptr;
    decltype(&libspectrum_snap_set_machine) snapSetMachine = nullptr;
    decltype(&libspectrum_snap_set_pages) snapSetPages = nullptr;
    decltype(&libspectrum_snap_set_pc) snapSetPc = nullptr;
    decltype(&libspectrum_snap_set_sp) snapSetSp = nullptr;
    decltype(&libspectrum_snap_set_iy) snapSetIy = nullptr;
    decltype(&libspectrum_snap_set_im) snapSetIm = nullptr;
    decltype(&libspectrum_snap_set_iff1) snapSetIff1 = nullptr;
    decltype(&libspectrum_snap_set_iff2) snapSetIff2 = nullptr;
    decltype(&libspectrum_snap_set_out_ula) snapSetOutUla = nullptr;
    decltype(&libspectrum_malloc) libraryMalloc = nullptr;
    decltype(&libspectrum_free) libraryFree = nullptr;
    decltype(&libspectrum_snap_out_128_memoryport) snapPagingPort = nullptr;
    decltype(&libspectrum_zlib_inflate) zlibInflate = nullptr;
    decltype(&libspectrum_tape_alloc) tapeAlloc = nullptr;
    decltype(&libspectrum_tape_free) tapeFree = nullptr;
    decltype(&libspectrum_tape_read) tapeRead = nullptr;
    decltype(&libspectrum_tape_iterator_init) tapeIteratorInit = nullptr;
    decltype(&libspectrum_tape_iterator_next) tapeIteratorNext = nullptr;
    decltype(&libspectrum_tape_block_type) tapeBlockType = nullptr;
    decltype(&libspectrum_tape_block_data) tapeBlockData = nullptr;
    decltype(&libspectrum_tape_block_data_length) tapeBlockDataLength = nullptr;
};

// Fills the table: codecs/linked/ takes the functions the program was linked with,
// codecs/loaded/ opens the library. False, with the reason, when it cannot be had.
bool bindSpectrumFunctions(SpectrumFunctions& functions, std::string& reason);

// The library, bound and started on first use, its last message forgotten; nullptr, with
// the reason, when it cannot be had (the reason stays the same on every later call).
const SpectrumFunctions* prepareSpectrumLibrary(std::string& reason);

// The last message the library gave since prepareSpectrumLibrary, or `fallback`.
std::string spectrumLibraryError(const std::string& fallback);

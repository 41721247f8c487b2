// SPDX-License-Identifier: GPL-2.0-or-later
// libspectrum's table bound at link time, for the programs that link the library.
#include "codecs/spectrum_library.h"

bool bindSpectrumFunctions(SpectrumFunctions& f, std::string&)
{
    f.init = libspectrum_init;
    f.errorFunction = &libspectrum_error_function;
    f.snapAlloc = libspectrum_snap_alloc;
    f.snapFree = libspectrum_snap_free;
    f.snapRead = libspectrum_snap_read;
    f.snapPages = libspectrum_snap_pages;
    f.snapPagingPort = libspectrum_snap_out_128_memoryport;
    f.tapeAlloc = libspectrum_tape_alloc;
    f.tapeFree = libspectrum_tape_free;
    f.tapeRead = libspectrum_tape_read;
    f.tapeIteratorInit = libspectrum_tape_iterator_init;
    f.tapeIteratorNext = libspectrum_tape_iterator_next;
    f.tapeBlockType = libspectrum_tape_block_type;
    f.tapeBlockData = libspectrum_tape_block_data;
    f.tapeBlockDataLength = libspectrum_tape_block_data_length;
    return true;
}

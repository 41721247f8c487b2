// SPDX-License-Identifier: GPL-2.0-or-later
// libspectrum's table bound at link time, for the programs that link the library.
#include "codecs/spectrum_library.h"

// Points each entry of the table at the libspectrum function or variable of that name, which the
// linker has already resolved, so nothing can fail here: it returns true and leaves the unnamed
// reason alone. The error entry takes the address of the library's variable, not its value, so a
// handler stored through the table is the one the library calls. A program can link only one
// definition of this function, so a new entry belongs in the run-time loading one too.
bool bindSpectrumFunctions(SpectrumFunctions& f, std::string&)
{
    f.init = libspectrum_init;
    f.errorFunction = &libspectrum_error_function;
    f.snapAlloc = libspectrum_snap_alloc;
    f.snapFree = libspectrum_snap_free;
    f.snapRead = libspectrum_snap_read;
    f.snapPages = libspectrum_snap_pages;
    f.snapWrite = libspectrum_snap_write;
    f.snapSetMachine = libspectrum_snap_set_machine;
    f.snapSetPages = libspectrum_snap_set_pages;
    f.snapSetPc = libspectrum_snap_set_pc;
    f.snapSetSp = libspectrum_snap_set_sp;
    f.snapSetIy = libspectrum_snap_set_iy;
    f.snapSetIm = libspectrum_snap_set_im;
    f.snapSetIff1 = libspectrum_snap_set_iff1;
    f.snapSetIff2 = libspectrum_snap_set_iff2;
    f.snapSetOutUla = libspectrum_snap_set_out_ula;
    f.libraryMalloc = libspectrum_malloc;
    f.libraryFree = libspectrum_free;
    f.snapPagingPort = libspectrum_snap_out_128_memoryport;
    f.zlibInflate = libspectrum_zlib_inflate;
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

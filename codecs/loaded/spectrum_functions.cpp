// SPDX-License-Identifier: GPL-2.0-or-later
// libspectrum's table loaded on first use, so that the editor starts without the library
// and all it brings (glib, gcrypt, audiofile, FLAC...).
#include "codecs/loaded/shared_object.h"
#include "codecs/spectrum_library.h"

// Opens libspectrum and fills the table by looking up each symbol by name, giving the same result
// as link-time binding but with failures reported to the caller. Success means that every entry
// was found, and the library then stays open for as long as the pointers are used. On failure the
// library is closed again and the table must not be used, as some entries may already point into
// it.
bool bindSpectrumFunctions(SpectrumFunctions& f, std::string& reason)
{
    // SharedObject has no destructor, so leaving this function does not close the handle.
    SharedObject library{"libspectrum.so.8", nullptr, {}};
    // The chain stops at the first failure, leaving later entries as they were. findSymbol casts
    // to whatever type the field has, so the compiler cannot notice a name paired with the wrong
    // field.
    const bool found = openSharedObject(library) &&
        findSymbol(library, "libspectrum_init", f.init) &&
        findSymbol(library, "libspectrum_error_function", f.errorFunction) &&
        findSymbol(library, "libspectrum_snap_alloc", f.snapAlloc) &&
        findSymbol(library, "libspectrum_snap_free", f.snapFree) &&
        findSymbol(library, "libspectrum_snap_read", f.snapRead) &&
        findSymbol(library, "libspectrum_snap_pages", f.snapPages) &&
        findSymbol(library, "libspectrum_snap_write", f.snapWrite) &&
        findSymbol(library, "libspectrum_snap_set_machine", f.snapSetMachine) &&
        findSymbol(library, "libspectrum_snap_set_pages", f.snapSetPages) &&
        findSymbol(library, "libspectrum_snap_set_pc", f.snapSetPc) &&
        findSymbol(library, "libspectrum_snap_set_sp", f.snapSetSp) &&
        findSymbol(library, "libspectrum_snap_set_iy", f.snapSetIy) &&
        findSymbol(library, "libspectrum_snap_set_im", f.snapSetIm) &&
        findSymbol(library, "libspectrum_snap_set_iff1", f.snapSetIff1) &&
        findSymbol(library, "libspectrum_snap_set_iff2", f.snapSetIff2) &&
        findSymbol(library, "libspectrum_snap_set_out_ula", f.snapSetOutUla) &&
        findSymbol(library, "libspectrum_malloc", f.libraryMalloc) &&
        findSymbol(library, "libspectrum_free", f.libraryFree) &&
        findSymbol(library, "libspectrum_snap_out_128_memoryport", f.snapPagingPort) &&
        findSymbol(library, "libspectrum_zlib_inflate", f.zlibInflate) &&
        findSymbol(library, "libspectrum_tape_alloc", f.tapeAlloc) &&
        findSymbol(library, "libspectrum_tape_free", f.tapeFree) &&
        findSymbol(library, "libspectrum_tape_read", f.tapeRead) &&
        findSymbol(library, "libspectrum_tape_iterator_init", f.tapeIteratorInit) &&
        findSymbol(library, "libspectrum_tape_iterator_next", f.tapeIteratorNext) &&
        findSymbol(library, "libspectrum_tape_block_type", f.tapeBlockType) &&
        findSymbol(library, "libspectrum_tape_block_data", f.tapeBlockData) &&
        findSymbol(library, "libspectrum_tape_block_data_length", f.tapeBlockDataLength);
    if (!found) {
        // Closing keeps the reason, so it can still be copied out afterwards.
        closeSharedObject(library);
        reason = library.reason;
    }
    return found;
}

// SPDX-License-Identifier: GPL-2.0-or-later
// Snapshots written through libspectrum.
#include "codecs/snapshot_writer.h"

#include "codecs/spectrum_library.h"
#include "codecs/spectrum_pages.h"
#include "model/screen_codec.h"

#include <libspectrum.h>

#include <cstring>

namespace {

// With the screen's page, the pages a 48K machine has at 32768 and 49152.
constexpr int MiddlePage = 2;
constexpr int TopPage = 0;
// The start of page 2 as a 48K machine maps it, so it has to agree with where the loop's two bytes
// are stored.
constexpr int LoopAddress = 0x8000;
// Lies in the top page, away from the screen. A 48K .sna has no field for the program counter and
// keeps it on the stack, so the stack needs RAM that may be overwritten.
constexpr int StackAddress = 0xFF00;
constexpr int RomSystemVariables = 0x5C3A;  // where IY points while the ROM runs

}  // namespace

// Fills a library snapshot with three pages and the registers, has it serialised into a buffer of
// the library's, and copies that into `bytes`, which stays untouched on failure.
bool encodeScreenSnapshot(const ScreenImage& image, int border, SnapshotKind kind,
                          std::vector<std::uint8_t>& bytes, std::string& reason)
{
    const SpectrumFunctions* spectrum = prepareSpectrumLibrary(reason);
    if (spectrum == nullptr)
        return false;
    libspectrum_snap* snap = spectrum->snapAlloc();
    spectrum->snapSetMachine(snap, LIBSPECTRUM_MACHINE_48);
    const ScreenFileData screen = encodeScreen(image);
    for (const int page : {ScreenPage, MiddlePage, TopPage}) {
        // Allocated by the library because the snapshot takes the page over and snapFree releases
        // it.
        auto* memory = static_cast<libspectrum_byte*>(spectrum->libraryMalloc(PageBytes));
        std::memset(memory, 0, PageBytes);
        if (page == ScreenPage)
            std::memcpy(memory, screen.data(), screen.size());
        if (page == MiddlePage) {
            // The jump is two bytes long and its offset of -2 counts from the next instruction:
            // 0x8002 - 2 is 0x8000 again.
            memory[0] = 0x18;  // jr $: a loop that waits for nothing
            memory[1] = 0xFE;
        }
        spectrum->snapSetPages(snap, page, memory);
    }
    spectrum->snapSetPc(snap, LoopAddress);
    spectrum->snapSetSp(snap, StackAddress);
    spectrum->snapSetIy(snap, RomSystemVariables);
    spectrum->snapSetIm(snap, 1);
    spectrum->snapSetIff1(snap, 0);
    spectrum->snapSetIff2(snap, 0);
    // Keeps the three colour bits, so 9 becomes 1.
    spectrum->snapSetOutUla(snap, static_cast<libspectrum_byte>(border & 7));

    libspectrum_byte* buffer = nullptr;
    std::size_t length = 0;
    int flags = 0;
    const libspectrum_error written = spectrum->snapWrite(
        &buffer, &length, &flags, snap,
        kind == SnapshotKind::Sna ? LIBSPECTRUM_ID_SNAPSHOT_SNA : LIBSPECTRUM_ID_SNAPSHOT_Z80,
        nullptr, 0);
    spectrum->snapFree(snap);
    if (written != LIBSPECTRUM_ERROR_NONE || buffer == nullptr) {
        reason = "cannot write the snapshot: " + spectrumLibraryError("the library refused it");
        spectrum->libraryFree(buffer);
        return false;
    }
    bytes.assign(buffer, buffer + length);
    spectrum->libraryFree(buffer);
    return true;
}

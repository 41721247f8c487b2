// SPDX-License-Identifier: GPL-2.0-or-later
// Snapshots through libspectrum.
#include "codecs/snapshot.h"

#include "codecs/spectrum_library.h"
#include "model/screen_image.h"

#include <libspectrum.h>

namespace {

// The 16K page mapped at 16384 in every model.
constexpr int ScreenPage = 5;

libspectrum_id_t snapshotType(InputKind kind)
{
    switch (kind) {
    case InputKind::Sna: return LIBSPECTRUM_ID_SNAPSHOT_SNA;
    case InputKind::Z80: return LIBSPECTRUM_ID_SNAPSHOT_Z80;
    case InputKind::Szx: return LIBSPECTRUM_ID_SNAPSHOT_SZX;
    default: return LIBSPECTRUM_ID_UNKNOWN;
    }
}

}  // namespace

bool snapshotScreenBytes(std::span<const std::uint8_t> bytes, InputKind kind,
                         std::vector<std::uint8_t>& screen, std::string& reason)
{
    const SpectrumFunctions* spectrum = prepareSpectrumLibrary(reason);
    if (spectrum == nullptr)
        return false;
    libspectrum_snap* snap = spectrum->snapAlloc();
    const libspectrum_error read =
        spectrum->snapRead(snap, bytes.data(), bytes.size(), snapshotType(kind), nullptr);
    bool found = false;
    if (read != LIBSPECTRUM_ERROR_NONE) {
        reason = "not a readable snapshot: " + spectrumLibraryError("damaged or cut short");
    } else if (const libspectrum_byte* page = spectrum->snapPages(snap, ScreenPage);
               page == nullptr) {
        reason = "the snapshot holds no memory at 16384";
    } else {
        screen.assign(page, page + ScreenFileBytes);
        found = true;
    }
    spectrum->snapFree(snap);
    return found;
}

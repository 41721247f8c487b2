// SPDX-License-Identifier: GPL-2.0-or-later
// Snapshots through libspectrum.
#include "codecs/snapshot.h"

#include "codecs/packed_input.h"
#include "codecs/spectrum_library.h"
#include "codecs/spectrum_pages.h"
#include "codecs/szx_chunks.h"
#include "codecs/z80_snapshot_blocks.h"
#include "model/screen_image.h"

#include <libspectrum.h>

#include <cstddef>
#include <optional>
#include <string>
#include <utility>

namespace {

// Gets the shown screen out of a snapshot by letting libspectrum parse it and copying the start of
// one memory page. The input is first unpacked, then a .z80 or .szx is put into a form the library
// can take, while a .sna goes on unchanged. Only after a successful read is the page chosen from
// the paging port. Each failure leaves its cause in `reason`, and the library's snapshot object is
// freed on every path once it is allocated.
constexpr libspectrum_byte ShadowScreenBit = 0x08;

libspectrum_id_t snapshotType(InputKind kind)
{
    switch (kind) {
    case InputKind::Sna: return LIBSPECTRUM_ID_SNAPSHOT_SNA;
    case InputKind::Z80: return LIBSPECTRUM_ID_SNAPSHOT_Z80;
    case InputKind::Szx: return LIBSPECTRUM_ID_SNAPSHOT_SZX;
    default: return LIBSPECTRUM_ID_UNKNOWN;
    }
}

// Only a 128K machine's snapshot holds page 7.
int shownPage(const SpectrumFunctions& spectrum, libspectrum_snap* snap)
{
    // Both tests are needed, as the bit alone could name a page the snapshot lacks. With page 7
    // present, a port value of 0x18 gives page 7 and 0x10 gives page 5.
    return spectrum.snapPages(snap, ShadowScreenPage) != nullptr &&
            (spectrum.snapPagingPort(snap) & ShadowScreenBit) != 0
        ? ShadowScreenPage
        : ScreenPage;
}

// The length a packed page unpacks to, up to a page; none when its stream is damaged or
// runs longer, which the library refuses itself.
std::optional<std::size_t> unpackedLength(const SpectrumFunctions& spectrum,
                                          std::span<const std::uint8_t> stream)
{
    libspectrum_byte* page = nullptr;
    // Goes in as the room allowed, one page, and comes back as the length really unpacked.
    std::size_t length = PageBytes;
    if (spectrum.zlibInflate(stream.data(), stream.size(), &page, &length) !=
        LIBSPECTRUM_ERROR_NONE)
        return std::nullopt;
    // Only the length is wanted; the page was allocated by the library, so its own free must
    // release it.
    spectrum.libraryFree(page);
    return length;
}

// A .szx as screenChunksOfSzx cuts it down, its packed screen pages checked whole.
bool szxForLibrary(const SpectrumFunctions& spectrum, std::span<const std::uint8_t> bytes,
                   std::vector<std::uint8_t>& storage, std::span<const std::uint8_t>& file,
                   std::string& reason)
{
    ScreenChunks szx = screenChunksOfSzx(bytes);
    for (const auto& [page, stream] : szx.packed) {
        const std::optional<std::size_t> length = unpackedLength(spectrum, stream);
        // A stream without a length passes here and is left to the library. One of 100 bytes is
        // refused, one of exactly 16384 goes through.
        if (length && *length < PageBytes) {
            reason = unpacksShort("page " + std::to_string(page), *length, PageBytes);
            return false;
        }
    }
    // `file` is only a view, so the bytes move to the caller's storage before the local `szx` goes
    // away.
    storage = std::move(szx.file);
    file = storage;
    return true;
}

}  // namespace

bool snapshotScreenBytes(std::span<const std::uint8_t> bytes, InputKind kind,
                         std::vector<std::uint8_t>& screen, std::string& reason)
{
    const SpectrumFunctions* spectrum = prepareSpectrumLibrary(reason);
    if (spectrum == nullptr)
        return false;
    std::vector<std::uint8_t> storage;
    std::span<const std::uint8_t> file;
    if (!unpackedForLibrary(bytes, storage, file, reason)) {
        reason = "not a readable snapshot: " + reason;
        return false;
    }
    // The file cut down where the library would read it unsafely.
    std::vector<std::uint8_t> cut;
    // `file` is both input and output: the input span is passed by value, so setting the output
    // does not disturb it. Afterwards it may view `cut`, which therefore has to live until
    // snapRead is done.
    const bool readable = kind == InputKind::Z80 ? z80ForLibrary(file, cut, file, reason)
        : kind == InputKind::Szx                 ? szxForLibrary(*spectrum, file, cut, file, reason)
                                                 : true;
    if (!readable) {
        reason = "not a readable snapshot: " + reason;
        return false;
    }
    libspectrum_snap* snap = spectrum->snapAlloc();
    const libspectrum_error read =
        spectrum->snapRead(snap, file.data(), file.size(), snapshotType(kind), nullptr);
    bool found = false;
    if (read != LIBSPECTRUM_ERROR_NONE) {
        reason = "not a readable snapshot: " + spectrumLibraryError("damaged or cut short");
    } else if (const libspectrum_byte* page = spectrum->snapPages(snap, shownPage(*spectrum, snap));
               page == nullptr) {
        reason = "the snapshot holds no memory at 16384";
    } else {
        // Copied before snapFree, because the page belongs to the snapshot. Only the screen at the
        // start of the 16K page is taken.
        screen.assign(page, page + ScreenFileBytes);
        found = true;
    }
    spectrum->snapFree(snap);
    return found;
}

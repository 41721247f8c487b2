// SPDX-License-Identifier: GPL-2.0-or-later
// Fuzzes the picture, snapshot and tape readers behind the converter and the editor's
// start-up: the first byte picks the kind, the rest is the file.
#include "fuzz_support.h"

#include "codecs/image_file.h"
#include "codecs/image_to_screen.h"
#include "codecs/input_decoding.h"
#include "codecs/snapshot.h"
#include "codecs/tape.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace {

// The first input byte selects a kind by its position here, so reordering the list or adding to it
// changes what a saved input decodes as.
constexpr std::array<InputKind, 9> Kinds = {InputKind::Png, InputKind::Gif, InputKind::Jpeg,
                                            InputKind::Bmp, InputKind::Sna, InputKind::Z80,
                                            InputKind::Szx, InputKind::Tap, InputKind::Tzx};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Without a first byte there is no kind to pick, and size - 1 below would wrap to a huge
    // length.
    if (size == 0)
        return 0;
    // A first byte of 13 gives 13 % 9 = 4, which is Sna.
    const InputKind kind = Kinds[data[0] % Kinds.size()];
    // A one-byte input leaves an empty file, which the readers must cope with too.
    const std::span<const std::uint8_t> file(data + 1, size - 1);
    std::string reason;

    if (isImageKind(kind)) {
        RgbImage picture;
        if (decodeImageFile(file, kind, picture, reason)) {
            // The sides are checked before they are multiplied, and the product is taken in long
            // long so that it cannot overflow int.
            fuzz::require(picture.width > 0 && picture.height > 0 &&
                              static_cast<long long>(picture.width) * picture.height <=
                                  MaxImagePixels,
                          "a picture outside the size limit was decoded");
            // Three bytes a pixel with no row padding: a 5 by 2 picture must hold 30.
            fuzz::require(picture.pixels.size() ==
                              static_cast<std::size_t>(picture.width) * picture.height * 3,
                          "the pixels do not fill the picture");
            ScreenImage image;
            std::vector<CellPosition> broken;
            exactScreen(picture, BrightChoice::Auto, image, broken);
            fuzz::require(broken.size() <= static_cast<std::size_t>(AttributeBytes),
                          "more broken cells than cells");
        } else {
            fuzz::require(!reason.empty(), "a refused picture without a reason");
        }
        return 0;
    }

    std::vector<std::uint8_t> screen;
    // Image kinds have returned by now, so whatever is not a snapshot goes to the tape reader.
    const bool found = isSnapshotKind(kind) ? snapshotScreenBytes(file, kind, screen, reason)
                                            : tapeScreenBytes(file, kind, screen, reason);
    fuzz::require(found || !reason.empty(), "a refused file without a reason");
    if (found) {
        ScreenImage image;
        // decodeInput must accept whatever the kind's own reader has just accepted.
        fuzz::require(decodeInput(file, kind, QuantiseOptions{}, image, reason),
                      "the same file decoded once and not twice");
    }
    return 0;
}

// SPDX-License-Identifier: GPL-2.0-or-later
// Dispatching an input to its codec.
#include "codecs/input_decoding.h"

#include "codecs/image_file.h"
#include "codecs/snapshot.h"
#include "codecs/tape.h"
#include "model/screen_codec.h"
#include "platform/files.h"

#include <vector>

bool decodeInput(std::span<const std::uint8_t> bytes, InputKind kind,
                 const QuantiseOptions& options, ScreenImage& image, std::string& reason)
{
    if (isImageKind(kind)) {
        RgbImage picture;
        return decodeImageFile(bytes, kind, picture, reason) &&
            imageToScreen(picture, options, image, reason);
    }
    if (isSnapshotKind(kind) || isTapeKind(kind)) {
        std::vector<std::uint8_t> screen;
        const bool found = isSnapshotKind(kind) ? snapshotScreenBytes(bytes, kind, screen, reason)
                                                : tapeScreenBytes(bytes, kind, screen, reason);
        if (found)
            image = decodeScreen(screen);
        return found;
    }
    image = decodeScreen(bytes);
    return true;
}

bool decodeDetectedInput(std::span<const std::uint8_t> bytes, const std::string& name,
                         const QuantiseOptions& options, ScreenImage& image, std::string& reason)
{
    const InputKind kind = detectInputKind(bytes, name);
    if (decodeInput(bytes, kind, options, image, reason))
        return true;
    if (inputKindOfExtension(name) == InputKind::Screen && extensionOf(name) == "scr") {
        image = decodeScreen(bytes);
        return true;
    }
    return false;
}

bool decodeInputToScreen(std::span<const std::uint8_t> bytes, const std::string& name,
                         ScreenImage& image, std::string& reason)
{
    return decodeDetectedInput(bytes, name, QuantiseOptions{}, image, reason);
}

bool loadInputFile(const std::string& fileName, ScreenImage& image, std::string& reason)
{
    // A pipe or device is read as a screen as it always was, never waited on past its
    // 6912th byte; only a regular file may be a picture, snapshot or tape.
    const bool regular = isRegularFile(fileName);
    std::vector<std::uint8_t> bytes;
    if (!readInputFile(fileName, regular ? MaxInputBytes : ScreenFileBytes, bytes, reason))
        return false;
    if (!regular) {
        image = decodeScreen(bytes);
        return true;
    }
    return decodeInputToScreen(bytes, fileName, image, reason);
}

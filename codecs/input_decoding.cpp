// SPDX-License-Identifier: GPL-2.0-or-later
// Dispatching an input to its codec.
#include "codecs/input_decoding.h"

#include "codecs/image_file.h"
#include "codecs/snapshot.h"
#include "codecs/tape.h"
#include "model/screen_codec.h"
#include "platform/files.h"

#include <cerrno>
#include <cstring>
#include <new>
#include <vector>

bool decodeInput(std::span<const std::uint8_t> bytes, InputKind kind,
                 const QuantiseOptions& options, ScreenImage& image, std::string& reason)
{
    reason.clear();
    if (isImageKind(kind)) {
        RgbImage picture;
        return decodeImageFile(bytes, kind, picture, reason, options.partial) &&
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
    // A snapshot's registers may begin with a picture's few signature bytes: its name
    // is tried first there.
    const InputKind named = inputKindOfExtension(name);
    if (hasWeakSignature(kind) && (isSnapshotKind(named) || isTapeKind(named))) {
        std::string namedReason;
        if (decodeInput(bytes, named, options, image, namedReason))
            return true;
    }
    if (decodeInput(bytes, kind, options, image, reason))
        return true;
    if (inputKindOfExtension(name) == InputKind::Screen && extensionOf(name) == "scr") {
        image = decodeScreen(bytes);
        reason.clear();
        return true;
    }
    return false;
}

bool decodeInputToScreen(std::span<const std::uint8_t> bytes, const std::string& name,
                         ScreenImage& image, std::string& reason)
{
    return decodeDetectedInput(bytes, name, QuantiseOptions{}, image, reason);
}

namespace {

bool readAndDecode(const std::string& fileName, ScreenImage& image, std::string& reason)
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

}  // namespace

bool loadInputFileHere(const std::string& fileName, ScreenImage& image, std::string& reason)
{
    // Running out of memory while a large picture is read or fitted fails this one open;
    // the editor goes on with its work.
    try {
        return readAndDecode(fileName, image, reason);
    } catch (const std::bad_alloc&) {
        reason = std::strerror(ENOMEM);
        return false;
    }
}

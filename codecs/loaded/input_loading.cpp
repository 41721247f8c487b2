// SPDX-License-Identifier: GPL-2.0-or-later
// A file decoded in a child process. The libraries loaded for it cannot all be unloaded
// again (glib never is, and libgcrypt, which SDL's D-Bus library maps too, keeps the pages
// libspectrum's start-up touched), nor can the heap its decoding grew always be given back:
// in a child, all of that leaves when the child does, and so does a crash on a damaged file.
#include "codecs/input_decoding.h"
#include "platform/files.h"
#include "platform/processes.h"

#include <cstdint>
#include <cstring>

namespace {

// One byte (1 when the file was read), the image, then the reason.
std::string answerOf(bool read, const ScreenImage& image, const std::string& reason)
{
    std::string answer(1, read ? '\1' : '\0');
    answer.append(reinterpret_cast<const char*>(image.bitmap.data()), image.bitmap.size());
    answer.append(reinterpret_cast<const char*>(image.attributes.data()), image.attributes.size());
    return answer + reason;
}

bool takeAnswer(const std::string& answer, ScreenImage& image, std::string& reason)
{
    const std::size_t header = 1 + image.bitmap.size() + image.attributes.size();
    if (answer.size() < header) {
        reason = "decoding failed";
        return false;
    }
    reason.assign(answer, header);
    if (answer[0] != '\1')
        return false;
    std::memcpy(image.bitmap.data(), answer.data() + 1, image.bitmap.size());
    std::memcpy(image.attributes.data(), answer.data() + 1 + image.bitmap.size(),
                image.attributes.size());
    return true;
}

}  // namespace

bool loadInputFile(const std::string& fileName, ScreenImage& image, std::string& reason)
{
    // A pipe or device is a screen, which needs no library, and is read here: its wait for
    // data answers the window, which only this process may do.
    if (!isRegularFile(fileName))
        return loadInputFileHere(fileName, image, reason);
    std::string failure;
    const std::optional<std::string> answer = runInChildProcess(
        [&fileName] {
            ScreenImage read;
            std::string why;
            const bool done = loadInputFileHere(fileName, read, why);
            return answerOf(done, read, why);
        },
        failure);
    if (answer)
        return takeAnswer(*answer, image, reason);
    if (!failure.empty()) {
        reason = "decoding failed: " + failure;
        return false;
    }
    return loadInputFileHere(fileName, image, reason);
}

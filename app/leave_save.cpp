// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/leave_save.h"

#include "app/session.h"

#include "model/screen_file.h"
#include "model/screen_image.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/leaving.h"
#include "platform/signals.h"

#include <mutex>
#include <string>

namespace {

// Shared with the leave thread, which may save while the main loop is held up.
struct LeaveSave {
    std::timed_mutex guard;
    // Saved, or nothing left to save: a second save would write a second file.
    bool settled = false;
    bool unsaved = false;
    ScreenImage screen;
    int fileCounter = 1;
};

// Never destroyed: the leave thread may still save while the program ends, as when it is
// held up in the window system's shutdown.
LeaveSave& leaveSave()
{
    static auto* const kept = new LeaveSave;
    return *kept;
}

void save(const ScreenImage& image, int& fileCounter)
{
    const SaveResult saved = saveScreenFile(image, fileCounter);
    if (saved.written) {
        writeErrorLine(("tapix: unsaved work saved as '" + printableFileName(saved.fileName) +
                        "' before leaving on " + signalName(leaveSignal()))
                           .c_str());
    } else {
        writeErrorLine(("tapix: cannot save unsaved work as '" + printableFileName(saved.fileName) +
                        "': " + saved.reason)
                           .c_str());
    }
}

// On the leave thread: the main loop's own save may be under way, and is waited for.
void saveHeldUp(std::chrono::milliseconds wait)
{
    LeaveSave& kept = leaveSave();
    std::unique_lock lock(kept.guard, wait);
    if (!lock.owns_lock() || kept.settled) {
        return;
    }
    kept.settled = true;
    if (kept.unsaved) {
        save(kept.screen, kept.fileCounter);
    }
}

}  // namespace

void startLeaveSave()
{
    LeaveSave& kept = leaveSave();
    {
        const std::lock_guard lock(kept.guard);
        kept.settled = false;
        kept.unsaved = false;
    }
    setHeldUpLeaveSave(saveHeldUp);
}

void keepForLeaveSave(const Session& session, bool unsaved)
{
    LeaveSave& kept = leaveSave();
    const ScreenImage& screen = *session.screenImage;
    const std::lock_guard lock(kept.guard);
    kept.unsaved = unsaved;
    kept.fileCounter = session.fileCounter;
    if (unsaved && !(kept.screen == screen)) {
        kept.screen = screen;
    }
}

void saveBeforeLeaving(Session& session, bool unsaved)
{
    LeaveSave& kept = leaveSave();
    const std::lock_guard lock(kept.guard);
    if (kept.settled) {
        return;
    }
    kept.settled = true;
    if (unsaved) {
        save(*session.screenImage, session.fileCounter);
    }
}

void endLeaveSave()
{
    LeaveSave& kept = leaveSave();
    const std::lock_guard lock(kept.guard);
    kept.settled = true;
}

// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/leaving.h"

#include <atomic>

namespace {

// Null until a save is set; atomic because another thread reads it.
std::atomic<HeldUpLeaveSave> heldUpSave{nullptr};

}  // namespace

void setHeldUpLeaveSave(HeldUpLeaveSave save)
{
    heldUpSave = save;
}

void saveWhileHeldUp(std::chrono::milliseconds wait)
{
    // Loaded once, so the pointer tested is the one called.
    if (const HeldUpLeaveSave save = heldUpSave) {
        save(wait);
    }
}

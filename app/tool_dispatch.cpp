// SPDX-License-Identifier: GPL-2.0-or-later
// Which entries of the tool table the pass's key and pointer reach, and which hook of
// each runs.
#include "app/session.h"
#include "app/tool.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

ButtonGesture& gestureOf(Session& session, PointerButton button)
{
    return button == PointerButton::Left ? session.leftButton : session.rightButton;
}

// Resolved afresh for each entry, so a hook that changes the current tool affects later null-tool
// entries of the same pass.
const Tool* toolOf(const Session& session, const ToolEntry& entry)
{
    return entry.tool != nullptr ? entry.tool : session.currentTool;
}

// An entry's key must be nonzero for Key and KeyOrPointer: keyCode is 0 when no key was read, and
// a key of 0 would match it.
bool keyReaches(const Session& session, const ToolEntry& entry, bool inRegion)
{
    switch (entry.trigger) {
    case Trigger::Key: return session.keyCode == entry.key;
    case Trigger::KeyOrPointer:
        return session.keyCode == entry.key || (session.keyCode != 0 && inRegion);
    case Trigger::Click:
    case Trigger::Held: return false;
    }
    return false;
}

bool pointerReaches(const Session& session, const ToolEntry& entry, bool held, bool inRegion)
{
    if (!held || !inRegion) {
        return false;
    }
    switch (entry.trigger) {
    case Trigger::Click: return session.keyCode == 0;
    case Trigger::Held:
    case Trigger::KeyOrPointer: return true;
    case Trigger::Key: return false;
    }
    return false;
}

void runHook(void (*hook)(Session&), Session& session)
{
    if (hook != nullptr) {
        hook(session);
    }
}

}  // namespace

// Must run before runToolEntries in a pass, which reads the held and wentDown set here. Held
// values of false, true, true, false over four passes give a press, a drag, then the releases.
void takeButtonState(Session& session, PointerButton button, bool held)
{
    ButtonGesture& gesture = gestureOf(session, button);
    const bool released = gesture.held && !held;
    gesture.wentDown = held && !gesture.held;
    gesture.held = held;
    if (!released) {
        return;
    }
    // The list is emptied before any hook runs, and cleared because a moved-from vector's contents
    // are unspecified.
    const std::vector<const Tool*> pressed = std::move(gesture.pressedTools);
    gesture.pressedTools.clear();
    const auto releases = [](const Tool* tool) {
        return tool->release != nullptr;
    };
    if (std::none_of(pressed.begin(), pressed.end(), releases)) {
        return;
    }
    session.theMouse->hideCursor();
    for (const Tool* tool : pressed) {
        runHook(tool->release, session);
    }
    session.theMouse->showCursor();
}

void runToolEntries(Session& session, std::span<const ToolEntry> table, PointerButton button)
{
    ButtonGesture& gesture = gestureOf(session, button);
    session.theMouse->hideCursor();
    for (const ToolEntry& entry : table) {
        if (entry.button != button) {
            continue;
        }
        const bool inRegion = entry.region.holds(session.pointerX, session.pointerY);
        const Tool& tool = *toolOf(session, entry);
        // The key wins over the pointer, so an entry runs at most one hook a pass; a press masked
        // this way is not recorded and gets no release.
        if (keyReaches(session, entry, inRegion)) {
            runHook(tool.key, session);
        } else if (pointerReaches(session, entry, gesture.held, inRegion)) {
            if (gesture.wentDown) {
                // Stored before the press hook runs, since that hook may change the current tool.
                // A tool reached through two entries is stored, and released, twice.
                gesture.pressedTools.push_back(&tool);
                runHook(tool.press, session);
            } else {
                runHook(tool.drag, session);
            }
        }
    }
    session.theMouse->showCursor();
}

// SPDX-License-Identifier: GPL-2.0-or-later
// What the pointer and keys can do in a region of the display, and the table that says
// where and when each of those things is reached.
#pragma once

#include "display/display_layout.h"

#include <span>

struct Session;

// One thing the pointer and keys can do. A hook left null does nothing.
struct Tool {
    // How the status line names it.
    const char* name;
    // The button went down this pass with the pointer in the entry's region.
    void (*press)(Session&);
    // The button is held since an earlier pass, the pointer in the region (wherever the
    // button went down).
    void (*drag)(Session&);
    // The button went up after its press reached this entry, wherever the pointer is now.
    void (*release)(Session&);
    // The entry's key was read, or (KeyOrPointer) any key with the pointer in the region.
    void (*key)(Session&);
};

// A tool whose one action answers its press, every pass it is held and its key alike.
constexpr Tool command(const char* name, void (*run)(Session&))
{
    return {name, run, run, nullptr, run};
}

enum class Trigger {
    Click,         // the button held with no key, the pointer in the region
    Held,          // the button held, the pointer in the region, whatever the key
    KeyOrPointer,  // the key; or the pointer in the region while the left button or any key is down
    Key,           // the key alone
};

enum class PointerButton { Left, Right };

inline constexpr Region NoRegion{0, 0, 0, 0};

// Where and when a tool is reached.
struct ToolEntry {
    Trigger trigger;
    PointerButton button;
    int key;  // 0 for none
    Region region;
    // Null: the session's current tool, which the left button on the screen view uses.
    const Tool* tool;
};

// Takes the button's state for this pass: a release reaches the tools its press reached,
// even if the session's current tool changed meanwhile (the pointer hidden while they run).
void takeButtonState(Session& session, PointerButton button, bool held);
// Runs each entry of the button's path that the pass's key and pointer reach, in the
// table's order, each on its own (one pass may run several), the pointer hidden meanwhile.
void runToolEntries(Session& session, std::span<const ToolEntry> table, PointerButton button);

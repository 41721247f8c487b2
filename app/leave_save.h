// SPDX-License-Identifier: GPL-2.0-or-later
// The save of unsaved work that a leave signal makes, once: by the main loop as it ends,
// or, when the display holds the main loop up, by the backend's leave thread from the
// screen as the last whole pass left it.
#pragma once

struct Session;

// A new session: nothing saved on leaving yet, and the backend told how to.
void startLeaveSave();
// After each pass: the screen, and whether it is unsaved work (it differs from the saved or
// opened one), as a save on leaving takes it.
void keepForLeaveSave(const Session& session, bool unsaved);
// A leave signal ends the main loop: unsaved work goes into the next numbered screen
// file, with a line on standard error.
void saveBeforeLeaving(Session& session, bool unsaved);
// The main loop is over: nothing is left to save on leaving.
void endLeaveSave();

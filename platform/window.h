// SPDX-License-Identifier: GPL-2.0-or-later
// The window around the picture: its title, the files the desktop drops on it, and
// whether leaving it now would lose work.
#pragma once

#include <string>

// Names the window; kept for a window opened later.
void setWindowTitle(const char* title);
// The oldest file dropped on the window and not yet taken; false when none is waiting.
// A dropped item that names no local file (another host's, a web address, a name with a
// NUL) comes with its refusal, the item as it came in name; refusal is empty otherwise.
bool takeDroppedFile(std::string& name, std::string& refusal);
// Told after every pass whether the screen differs from the one last saved or opened; a
// host that can be left without the program's own ESC (a web page) asks first while it does.
void markUnsavedWork(bool unsaved);

// SPDX-License-Identifier: GPL-2.0-or-later
// The control panel: hint, colour captions, the five buttons with their highlight,
// and the status line.
#pragma once

#include "display/display_layout.h"

#include <functional>

void drawControlPanel();
// Highlights the button, runs the action, waits 200 ms and turns the highlight off.
// An action that returns false ends at once: no wait, the highlight off.
void pressButton(PanelButton button, const std::function<bool()>& action);
// The text in colour 7 on the status line, blanks after it up to the display's edge.
void showStatus(const char* text);

// SPDX-License-Identifier: GPL-2.0-or-later
// The program's entry, reachable under another name when the program is embedded in tests.
#pragma once

#include "model/screen_image.h"

#include <memory>

// The program's one screen image, allocated at start-up, and its cell clipboard.
extern std::unique_ptr<ScreenImage> screenImage;
extern CellClipboard cellClipboard;

// Start-up, main loop and shutdown; the result is the process's exit status.
int tapixMain(int argc, char* argv[]);

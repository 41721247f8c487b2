// SPDX-License-Identifier: GPL-2.0-or-later
// Runs the whole program (start-up, main loop, shutdown) on the scripted backend.
#pragma once

#include "app/session.h"
#include "platform/mouse_driver.h"
#include "platform/scripted/scripted_backend.h"

#include <cstdint>
#include <string>
#include <vector>

// A fresh machine: the scripted backend reset.
void startFreshProcess();

// Plays the passes (ESC follows them; without any, the script or pass source already
// set) to the program run on a fresh session with the arguments (argv[0] is added);
// returns its exit status.
int runProgram(const std::vector<std::string>& arguments, std::vector<scripted::Pass> passes = {});

// The session of the run under way, or of the last one once it ended.
Session& programSession();

// Pass builders: the pointer at (x, y) screen pixels with the buttons held.
scripted::Pass idle(int x = 0, int y = 0);
scripted::Pass leftAt(int x, int y);
scripted::Pass rightAt(int x, int y);
scripted::Pass keyAt(int key, int x = 0, int y = 0);

// The buttons of a pass, as the driver's status word holds them.
inline constexpr std::uint16_t LeftButton = buttonBits(MouseButtonBit::Left);
inline constexpr std::uint16_t RightButton = buttonBits(MouseButtonBit::Right);

// The framebuffer as it is now.
std::vector<std::uint8_t> framebufferPixels();
// The colour of one framebuffer pixel.
int pixelAt(int x, int y);

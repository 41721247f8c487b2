// SPDX-License-Identifier: GPL-2.0-or-later
// Waiting: the program's fixed waits and the pacing of the main loop.
#pragma once

#include <cstdint>

// Shows what was drawn, then blocks for the given time; input keeps being taken meanwhile.
void delayMs(int milliseconds);
// The end of one pass of the main loop: shows what was drawn and waits for the next slot.
// still: nothing on screen moves on its own (the ticker is not running), so while no key
// is waiting and no button is held or unreported, nothing can change before the next
// input: the backend may then wait for that input instead of the next slot.
void pacePass(bool still);
// Milliseconds on a clock that only moves forward (the scripted backend's virtual one),
// for what lasts a while on its own: a prompt's time to answer, FLASH.
std::int64_t monotonicMs();

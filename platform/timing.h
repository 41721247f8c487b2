// Waiting: the program's fixed waits and the pacing of the main loop.
#pragma once

// Shows what was drawn, then blocks for the given time; input keeps being taken meanwhile.
void delayMs(int milliseconds);
// The end of one pass of the main loop: shows what was drawn and waits for the next slot.
void pacePass();

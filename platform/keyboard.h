// SPDX-License-Identifier: GPL-2.0-or-later
// The console keyboard: a type-ahead buffer of key codes.
#pragma once

inline constexpr int KeyEscape = 27;
// Ctrl+Y and Ctrl+Z. Ctrl+Shift+Z, which desktop programs take as Ctrl+Y (redo), gives
// Ctrl+Y's code.
inline constexpr int KeyCtrlY = 25;
inline constexpr int KeyCtrlZ = 26;
// The first code of an extended key (cursor, function, Alt+letter); its scan code follows.
inline constexpr int ExtendedKeyPrefix = 0;

// True when a key is waiting; never waits.
bool keyWaiting();
// Waits for the next key and returns its character code. Extended keys
// (cursor, function keys) give 0, and their scan code on the next call.
int readKey();
// Whether a Shift key is held now.
bool shiftHeld();
// a..z become A..Z; every other code is returned unchanged.
int upperCaseKey(int code);

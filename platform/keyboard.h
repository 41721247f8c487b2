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
// The PC scan codes of the extended keys the editor uses: F1..F10 are ScanCodeF1 + 0..9.
inline constexpr int ScanCodeF1 = 59;
inline constexpr int ScanCodeF11 = 133;
inline constexpr int ScanCodeF12 = 134;
inline constexpr int ScanCodeShiftF12 = 136;
inline constexpr int ScanCodeUp = 72;
inline constexpr int ScanCodeDown = 80;
inline constexpr int ScanCodeLeft = 75;
inline constexpr int ScanCodeRight = 77;

// True when a key is waiting; never waits.
bool keyWaiting();
// Waits for the next key and returns its character code. Extended keys
// (cursor, function keys) give 0, and their scan code on the next call.
int readKey();
// Whether a Shift key is held now.
bool shiftHeld();
// a..z become A..Z; every other code is returned unchanged.
int upperCaseKey(int code);

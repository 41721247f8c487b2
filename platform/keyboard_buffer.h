// SPDX-License-Identifier: GPL-2.0-or-later
// The PC's type-ahead buffer: 15 keystrokes, each a character code or an
// extended key's scan code. Shared by both backends.
#pragma once

#include <array>

class TypeAheadBuffer {
public:
    static constexpr int Capacity = 15;

    // Each returns false, dropping the key, while the buffer is full.
    bool pushCharacter(int code);
    bool pushExtended(int scanCode);

    // True while a code is to be read, the second code of an extended key included.
    bool waiting() const;
    // True when a keystroke of that character waits, wherever it is in the buffer.
    bool holds(int character) const;
    // The next code: a character, or 0 and then the scan code of an extended key.
    // Returns -1 when nothing is waiting.
    int read();
    void clear();

private:
    struct Keystroke {
        int character = 0;
        int scanCode = 0;
    };
    std::array<Keystroke, Capacity> entries_{};
    int head_ = 0;
    int count_ = 0;
    // The scan code still owed after a 0 was read.
    int pendingScanCode_ = -1;
};

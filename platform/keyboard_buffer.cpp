// SPDX-License-Identifier: GPL-2.0-or-later
// The type-ahead buffer both backends queue keys in, and the upper-casing of key codes.
#include "platform/keyboard_buffer.h"

#include "platform/keyboard.h"

namespace {

// A ring of keystrokes: the push methods write behind the last one and read takes from head_, so
// keys come out in the order they went in. An extended key fills one entry but takes two reads,
// its scan code waiting in pendingScanCode_ between them. upperCaseKey uses none of this state.
constexpr int NothingWaiting = -1;

}  // namespace

bool TypeAheadBuffer::pushCharacter(int code)
{
    if (count_ == Capacity) {
        return false;
    }
    // The first free slot, wrapped round: head_ 13 with 4 waiting gives 17 % 15 = 2.
    entries_[(head_ + count_) % Capacity] = {code, 0};
    ++count_;
    return true;
}

bool TypeAheadBuffer::pushExtended(int scanCode)
{
    if (count_ == Capacity) {
        return false;
    }
    entries_[(head_ + count_) % Capacity] = {ExtendedKeyPrefix, scanCode};
    ++count_;
    return true;
}

bool TypeAheadBuffer::waiting() const
{
    return pendingScanCode_ != NothingWaiting || count_ > 0;
}

bool TypeAheadBuffer::holds(int character) const
{
    for (int i = 0; i < count_; ++i) {
        const Keystroke& key = entries_[(head_ + i) % Capacity];
        if (key.character == character && key.character != ExtendedKeyPrefix) {
            return true;
        }
    }
    return false;
}

int TypeAheadBuffer::read()
{
    // The owed scan code goes before any queued key, so the two halves of an extended key stay
    // together.
    if (pendingScanCode_ != NothingWaiting) {
        const int scanCode = pendingScanCode_;
        pendingScanCode_ = NothingWaiting;
        return scanCode;
    }
    if (count_ == 0) {
        return NothingWaiting;
    }
    const Keystroke key = entries_[head_];
    head_ = (head_ + 1) % Capacity;
    --count_;
    if (key.character == ExtendedKeyPrefix) {
        // The keystroke leaves the buffer now; its scan code is owed to the next read.
        pendingScanCode_ = key.scanCode;
    }
    return key.character;
}

void TypeAheadBuffer::clear()
{
    head_ = 0;
    count_ = 0;
    // A scan code left owed here would be taken for a character by the next read.
    pendingScanCode_ = NothingWaiting;
}

int upperCaseKey(int code)
{
    constexpr int CaseDistance = 'a' - 'A';
    if (code >= 'a' && code <= 'z') {
        return code - CaseDistance;
    }
    return code;
}

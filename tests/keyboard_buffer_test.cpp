// SPDX-License-Identifier: GPL-2.0-or-later
// Tests of the type-ahead buffer and the upper-casing of key codes.
#include "platform/keyboard.h"
#include "platform/keyboard_buffer.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// Plays both sides of the type-ahead buffer: keys go in as characters or extended keys, then come
// out one code at a time, and the tests check what was accepted, in which order it came out and
// what is left. This helper drains the buffer by reading while it reports something waiting, so an
// extended key adds two entries to the result, a 0 and its scan code. The last test needs no
// buffer and checks the upper-casing of single codes.
std::vector<int> readAll(TypeAheadBuffer& buffer)
{
    std::vector<int> codes;
    while (buffer.waiting()) {
        codes.push_back(buffer.read());
    }
    return codes;
}

TEST(KeyboardBuffer, HoldsFifteenKeysAndDropsTheRest)
{
    TypeAheadBuffer buffer;
    for (int i = 0; i < 15; ++i) {
        ASSERT_TRUE(buffer.pushCharacter('a' + i)) << i;
    }

    // Both kinds of push must be refused once fifteen keys wait; the read-back below then shows
    // that the refused keys left no trace.
    const bool sixteenth = buffer.pushCharacter('z');
    const bool extended = buffer.pushExtended(72);

    EXPECT_FALSE(sixteenth);
    EXPECT_FALSE(extended);
    EXPECT_EQ(readAll(buffer),
              (std::vector<int>{'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l', 'm',
                                'n', 'o'}));
    // Empty reads as -1 and not 0, since 0 is the first code of an extended key.
    EXPECT_EQ(buffer.read(), -1);
}

TEST(KeyboardBuffer, ReadingMakesRoomAgainInOrder)
{
    TypeAheadBuffer buffer;
    for (int i = 0; i < 15; ++i) {
        buffer.pushCharacter(i + 1);
    }
    // Five reads leave 6 to 15 and five free places, so 100 to 104 fit and 200 is refused as a
    // sixteenth key.
    for (int i = 0; i < 5; ++i) {
        buffer.read();
    }

    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(buffer.pushCharacter(100 + i)) << i;
    }
    EXPECT_FALSE(buffer.pushCharacter(200));

    EXPECT_EQ(readAll(buffer),
              (std::vector<int>{6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 100, 101, 102, 103, 104}));
}

TEST(KeyboardBuffer, ExtendedKeysReadAsZeroThenTheirScanCode)
{
    TypeAheadBuffer buffer;
    buffer.pushCharacter('a');
    buffer.pushExtended(80);
    buffer.pushCharacter(27);

    EXPECT_EQ(buffer.read(), 'a');
    EXPECT_EQ(buffer.read(), 0);
    // Between the two codes the buffer must still report something waiting, or a loop like readAll
    // would stop early and leave the 80 behind.
    EXPECT_TRUE(buffer.waiting());
    EXPECT_EQ(buffer.read(), 80);
    EXPECT_EQ(buffer.read(), 27);
    EXPECT_FALSE(buffer.waiting());
}

TEST(KeyboardBuffer, AnExtendedKeyTakesOneOfTheFifteenPlaces)
{
    TypeAheadBuffer buffer;
    for (int i = 0; i < 15; ++i) {
        ASSERT_TRUE(buffer.pushExtended(59 + i)) << i;
    }
    EXPECT_FALSE(buffer.pushExtended(80));

    EXPECT_EQ(buffer.read(), 0);
    // Its keystroke has left the buffer although its scan code is still to come.
    EXPECT_TRUE(buffer.pushCharacter('q'));
    EXPECT_EQ(buffer.read(), 59);
}

TEST(KeyboardBuffer, ClearEmptiesEverythingIncludingAnOwedScanCode)
{
    TypeAheadBuffer buffer;
    buffer.pushExtended(72);
    buffer.pushCharacter('x');
    // Takes the 0 of the extended key, so that clear has two things to drop: the owed 72 and the
    // queued 'x'.
    buffer.read();

    buffer.clear();

    EXPECT_FALSE(buffer.waiting());
    EXPECT_EQ(buffer.read(), -1);
}

TEST(KeyboardBuffer, UpperCasingChangesOnlyTheLowerCaseLetters)
{
    // The neighbours of the letter ranges, such as '`' before 'a' and '{' after 'z', catch a bound
    // that is off by one. 'a' + 256 catches a conversion that looks at the low byte alone, and -1,
    // the empty buffer's answer, must pass through unchanged.
    const std::vector<std::pair<int, int>> cases = {
        {'a', 'A'},
        {'m', 'M'},
        {'z', 'Z'},
        {'A', 'A'},
        {'Z', 'Z'},
        {'`', '`'},
        {'{', '{'},
        {'@', '@'},
        {'[', '['},
        {'1', '1'},
        {0, 0},
        {27, 27},
        {13, 13},
        {0xE1, 0xE1},
        {0xFF, 0xFF},
        {-1, -1},
        {'a' + 256, 'a' + 256},
    };

    for (const auto& [code, expected] : cases) {
        EXPECT_EQ(upperCaseKey(code), expected) << code;
    }
}

}  // namespace

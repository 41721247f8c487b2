// SPDX-License-Identifier: GPL-2.0-or-later
// The names an output file gives what it holds, the tape's header name and the C array's
// identifier, come from the file's base name alone, wherever the file lies.
#include "codecs/code_syntax.h"
#include "codecs/tape.h"

#include <gtest/gtest.h>

namespace {

struct NameCase {
    const char* fileName;
    const char* tapeName;
    const char* identifier;
};

TEST(ContentNames, ComeFromTheBaseNameWithoutItsExtension)
{
    constexpr NameCase Cases[] = {
        {"title.tap", "title     ", "title"},
        {"/out/long title of mine.tap", "long title", "long_title_of_mine"},
        {"out/2024.h", "2024      ", "screen_2024"},
        {"out/.c", ".c        ", "_c"},
#if defined(_WIN32)
        {"C:\\out\\title.tap", "title     ", "title"},
        {"C:title.c", "title     ", "title"},
        {"D:/games\\screens\\intro.tap", "intro     ", "intro"},
#else
        // Elsewhere a backslash and a colon are part of the name.
        {"C:\\out\\title.tap", "C:\\out\\tit", "C__out_title"},
#endif
    };
    for (const NameCase& c : Cases) {
        EXPECT_EQ(tapeNameOf(c.fileName), c.tapeName) << c.fileName;
        EXPECT_EQ(codeIdentifierOfFile(c.fileName), c.identifier) << c.fileName;
    }
}

}  // namespace

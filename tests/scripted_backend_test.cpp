// SPDX-License-Identifier: GPL-2.0-or-later
// Tests of the scripted backend's way out of a program: exitProgram unwinds to the
// runCatchingExit that started it, through every frame in between.
#include "platform/console.h"
#include "platform/scripted/scripted_backend.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Notes its end in the list it was given.
struct Witness {
    std::vector<std::string>& ended;
    std::string name;
    ~Witness() { ended.push_back(name); }
};

TEST(ScriptedExit, ReturnsTheStatusAfterRunningTheDestructorsOfEveryFrameBetween)
{
    std::vector<std::string> ended;

    const int status = scripted::runCatchingExit([&] {
        const Witness outer{ended, "outer"};
        [&] {
            const Witness inner{ended, "inner"};
            exitProgram(7);
        }();
        ended.push_back("after exitProgram");
        return 0;
    });

    EXPECT_EQ(status, 7);
    EXPECT_EQ(ended, (std::vector<std::string>{"inner", "outer"}));
}

TEST(ScriptedExit, TheInnermostRunCatchesAndTheOuterGoesOn)
{
    const int outer = scripted::runCatchingExit([] {
        const int inner = scripted::runCatchingExit([]() -> int { exitProgram(-1); });
        return inner == -1 ? 3 : 4;
    });

    EXPECT_EQ(outer, 3);
}

TEST(ScriptedExit, ABodyThatReturnsGivesItsOwnStatusAlsoAfterAnExit)
{
    scripted::runCatchingExit([]() -> int { exitProgram(2); });

    EXPECT_EQ(scripted::runCatchingExit([] { return 1; }), 1);
}

TEST(ScriptedExit, AResetInsideTheRunKeepsTheExitCaught)
{
    const int status = scripted::runCatchingExit([]() -> int {
        scripted::reset();
        exitProgram(5);
    });

    EXPECT_EQ(status, 5);
}

}  // namespace

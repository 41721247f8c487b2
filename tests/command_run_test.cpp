// SPDX-License-Identifier: GPL-2.0-or-later
// The tests' runner of outside programs: a program that cannot be started says why, so a
// missing oracle or a wrong path reads as such instead of as a wrong answer.
#include "support/command_run.h"

#include <gtest/gtest.h>

TEST(CommandRun, AProgramThatCannotStartSaysWhy)
{
    const CommandResult result = runCommand({"tapix-no-such-program", "--help"});

    EXPECT_NE(result.status, 0);
    EXPECT_EQ(result.output, "");
    EXPECT_EQ(result.errors.rfind("cannot start 'tapix-no-such-program': ", 0), 0u)
        << result.errors;
}

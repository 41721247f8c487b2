// SPDX-License-Identifier: GPL-2.0-or-later
// Work run in a child process: its answer comes back byte for byte, a crash is told apart
// from an answer, and the parent's signal handlers (which save its work) never run there.
#include "support/posix_only.h"

#if TAPIX_POSIX_MACHINERY

#include "platform/processes.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>

namespace {

volatile std::sig_atomic_t handled = 0;

extern "C" void noteSignal(int)
{
    handled = 1;
}

TEST(ChildProcess, TheAnswerComesBackWholeAndACrashIsNoAnswer)
{
    const std::string large(200000, 'x');
    const struct {
        const char* what;
        std::function<std::string()> work;
        bool answered;
        std::string answer;
        std::string failure;
    } cases[] = {
        {"bytes with NULs", [] { return std::string("a\0b\1", 4); }, true, std::string("a\0b\1", 4),
         ""},
        {"nothing", [] { return std::string(); }, true, "", ""},
        {"more than a pipe holds", [&large] { return large; }, true, large, ""},
        // Killed, not a fault raised: the sanitizers catch a fault and exit.
        {"a kill",
         []() -> std::string {
             std::raise(SIGKILL);
             return "not sent";
         },
         false, "", "Killed"},
        {"an abort", []() -> std::string { std::abort(); }, false, "", "Aborted"},
    };
    for (const auto& c : cases) {
        std::string failure = "left over";
        const std::optional<std::string> answer = runInChildProcess(c.work, failure);
        EXPECT_EQ(answer.has_value(), c.answered) << c.what;
        if (answer) {
            EXPECT_EQ(*answer, c.answer) << c.what;
        }
        EXPECT_EQ(failure, c.failure) << c.what;
    }
}

TEST(ChildProcess, ASignalThatAsksTheParentToLeaveEndsTheChildWithoutTheParentsHandler)
{
    handled = 0;
    struct sigaction note { };
    note.sa_handler = noteSignal;
    sigemptyset(&note.sa_mask);
    struct sigaction previous { };
    ASSERT_EQ(sigaction(SIGTERM, &note, &previous), 0);
    std::string failure;
    const std::optional<std::string> answer = runInChildProcess(
        []() -> std::string {
            std::raise(SIGTERM);
            return handled ? "the handler ran" : "the signal was ignored";
        },
        failure);
    sigaction(SIGTERM, &previous, nullptr);
    EXPECT_FALSE(answer.has_value()) << *answer;
    EXPECT_EQ(failure, "Terminated");
    EXPECT_EQ(handled, 0);
}

}  // namespace

#endif

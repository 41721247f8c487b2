// SPDX-License-Identifier: GPL-2.0-or-later
// Work run in a child process: its answer comes back byte for byte, a crash is told apart
// from an answer, the parent's signal handlers (which save its work) never run there, and
// a child never waits on a pipe, which only the parent may do while it answers the window.
#include "support/posix_only.h"

#if TAPIX_POSIX_MACHINERY

#include "platform/files.h"
#include "platform/processes.h"
#include "support/temporary_directory.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <string>
#include <sys/stat.h>
#include <vector>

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

// A file that was regular when the program looked and is a pipe by the time the child
// opens it: waiting for its data there would answer the window from the child.
TEST(ChildProcess, AFileReplacedByAPipeIsRefusedAtOnceNotWaitedOn)
{
    TemporaryDirectory directory;
    const std::string pipe = directory.file("picture.png");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    std::string failure;
    const auto started = std::chrono::steady_clock::now();
    const std::optional<std::string> answer = runInChildProcess(
        [&pipe] {
            std::vector<std::uint8_t> bytes;
            std::string reason;
            return (readInputFile(pipe, 6912, bytes, reason) ? "read: " : "refused: ") + reason;
        },
        failure);
    ASSERT_TRUE(answer.has_value()) << failure;
    EXPECT_EQ(*answer, "refused: it was replaced while it was opened");
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
}

}  // namespace

#endif

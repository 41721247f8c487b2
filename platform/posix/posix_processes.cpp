// SPDX-License-Identifier: GPL-2.0-or-later
// A child process by fork, its answer through a pipe.
#include "platform/processes.h"

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <sys/wait.h>
#include <unistd.h>

namespace {

bool childProcess = false;

bool writeAll(int fd, const char* bytes, std::size_t size)
{
    while (size > 0) {
        const ssize_t written = write(fd, bytes, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

std::string readAll(int fd)
{
    std::string bytes;
    char chunk[8192];
    for (;;) {
        const ssize_t got = read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return bytes;
        bytes.append(chunk, static_cast<std::size_t>(got));
    }
}

// The answer is sent whole, then a last byte: a child that ends before it answered none.
[[noreturn]] void answerInChild(const std::function<std::string()>& work, int answer)
{
    const std::string bytes = work() + '\1';
    // Not exit: the parent's exit handlers and buffered output are not the child's.
    _exit(writeAll(answer, bytes.data(), bytes.size()) ? 0 : 1);
}

}  // namespace

bool inChildProcess()
{
    return childProcess;
}

std::optional<std::string> runInChildProcess(const std::function<std::string()>& work,
                                             std::string& failure)
{
    failure.clear();
    int answer[2];
    if (pipe(answer) != 0)
        return std::nullopt;
    // Blocked across the fork, so that no handler of the parent's runs in the child.
    sigset_t all;
    sigset_t previous;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &previous);
    const pid_t child = fork();
    if (child == 0) {
        childProcess = true;
        struct sigaction standard { };
        standard.sa_handler = SIG_DFL;
        sigemptyset(&standard.sa_mask);
        for (const int signal : {SIGINT, SIGTERM, SIGHUP})
            sigaction(signal, &standard, nullptr);
        pthread_sigmask(SIG_SETMASK, &previous, nullptr);
        close(answer[0]);
        answerInChild(work, answer[1]);
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    close(answer[1]);
    if (child < 0) {
        close(answer[0]);
        return std::nullopt;
    }
    std::string bytes = readAll(answer[0]);
    close(answer[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) { }
    if (!bytes.empty() && bytes.back() == '\1' && WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        bytes.pop_back();
        return bytes;
    }
    failure = WIFSIGNALED(status) ? strsignal(WTERMSIG(status)) : "ended without an answer";
    return std::nullopt;
}

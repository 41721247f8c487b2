// SPDX-License-Identifier: GPL-2.0-or-later
// Child processes with their standard streams in temporary files.
#include "support/command_run.h"

#include "support/temporary_directory.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// Starts a program in a forked child whose three standard streams are files in a temporary
// directory, then waits and reads the output files back. Files rather than pipes mean that neither
// side can block on a full pipe, however much is written. The input must be on disk before the
// fork, and output is read only after the wait.
CommandResult runCommand(const std::vector<std::string>& argv, const std::string& input)
{
    TemporaryDirectory streams;
    const std::string in = streams.file("in");
    const std::string out = streams.file("out");
    const std::string err = streams.file("err");
    writeWholeFile(in, input);

    CommandResult result;
    const pid_t child = fork();
    if (child == 0) {
        const int inFd = open(in.c_str(), O_RDONLY);
        const int outFd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int errFd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(inFd, STDIN_FILENO);
        dup2(outFd, STDOUT_FILENO);
        dup2(errFd, STDERR_FILENO);
        std::vector<char*> arguments;
        for (const std::string& argument : argv)
            arguments.push_back(const_cast<char*>(argument.c_str()));
        // execvp finds the end of the list by this null pointer.
        arguments.push_back(nullptr);
        execvp(arguments[0], arguments.data());
        // The reason goes where the test reads the program's errors.
        const std::string why = "cannot start '" + argv[0] + "': " + std::strerror(errno) + "\n";
        if (write(STDERR_FILENO, why.data(), why.size()) < 0) {
            _exit(127);
        }
        // _exit skips destructors, so the child does not remove the directory that the parent
        // still has to read.
        _exit(127);
    }
    if (child < 0) {
        result.errors = "cannot start '" + argv[0] + "': fork: " + std::strerror(errno) + "\n";
        return result;
    }
    int status = 0;
    rusage usage{};
    if (child > 0 && wait4(child, &status, 0, &usage) == child) {
        if (WIFEXITED(status))
            result.status = WEXITSTATUS(status);
        result.peakResidentKiB = usage.ru_maxrss;
    }
    result.output = readWholeFile(out);
    result.errors = readWholeFile(err);
    return result;
}

bool programInstalled(const std::string& name)
{
    // `command` is built into the shell, so sh has to run it.
    return runCommand({"sh", "-c", "command -v " + name}).status == 0;
}

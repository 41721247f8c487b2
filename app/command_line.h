// SPDX-License-Identifier: GPL-2.0-or-later
// The command line: options, the file names it leaves, and the answers to --help and --version.
#pragma once

#include <string>
#include <vector>

enum class CommandLineRequest {
    Run,      // start the editor on the file names
    Help,     // -h, --help
    Version,  // -V, --version
    Mistake,  // an unknown option
};

struct CommandLine {
    CommandLineRequest request = CommandLineRequest::Run;
    // The program's name, the file names in their order, then a null: an argument vector
    // as the editor reads it.
    std::vector<char*> arguments;
    // For a mistake: the line that says what is wrong.
    std::string mistake;

    int argumentCount() const { return static_cast<int>(arguments.size()) - 1; }
};

// Options come first, as POSIX utilities take them: the first file name or "--" ends
// them, so everything after the screen file's name is read as it always was. The first
// --help or --version decides; "-" alone is a file name.
CommandLine readCommandLine(int argc, char* argv[]);

// Writes the help or the version to standard output, or the mistake to standard error;
// the exit status: 0, or 2 for a mistake.
int answerCommandLine(const CommandLine& commandLine);

// The program's version, from the build.
const char* tapixVersion();

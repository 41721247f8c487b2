// SPDX-License-Identifier: GPL-2.0-or-later
// Running an outside program (or tapix-convert itself) and collecting what it gave back.
#pragma once

#include <sstream>
#include <string>
#include <vector>

struct CommandResult {
    int status = -1;  // the exit status; -1 when it did not exit normally
    std::string output;
    std::string errors;
    long long peakResidentKiB = -1;  // the child's largest resident memory, where known
};

// Runs argv[0] found on PATH with the arguments, standard input fed from `input`.
CommandResult runCommand(const std::vector<std::string>& argv, const std::string& input = {});

// True when the program is found on PATH.
bool programInstalled(const std::string& name);

// The lines of a text, without their line ends.
inline std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

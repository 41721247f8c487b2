// SPDX-License-Identifier: GPL-2.0-or-later
// Work done in a child process, so that what it loads and allocates, and a crash, stay
// there. POSIX systems only (platform/posix/): elsewhere nothing calls it.
#pragma once

#include <functional>
#include <optional>
#include <string>

// Runs `work` in a child process, with the default reaction to the signals that ask the
// program to leave (the program's own handlers save its work), and gives back the bytes it
// returned. std::nullopt with `failure` empty when no child could be started (the caller
// does the work itself), or with `failure` saying why the child ended without answering
// ("Segmentation fault").
std::optional<std::string> runInChildProcess(const std::function<std::string()>& work,
                                             std::string& failure);

// True in a child that runInChildProcess started. The child shares the window system's
// connection with the program and must neither use it nor wait for anything the program
// answers the window meanwhile.
bool inChildProcess();

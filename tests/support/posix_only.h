// SPDX-License-Identifier: GPL-2.0-or-later
// Tests that need POSIX-only machinery (fork, FIFOs, /dev and /proc, resource limits, file
// modes, a removed current folder, programs of the Linux build machine) are built inside
// #if TAPIX_POSIX_MACHINERY, so they are left out only on Windows, where the tests run
// under Wine.
#pragma once

#if defined(_WIN32)
#define TAPIX_POSIX_MACHINERY 0
#else
#define TAPIX_POSIX_MACHINERY 1
#endif

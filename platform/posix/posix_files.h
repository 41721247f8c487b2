// SPDX-License-Identifier: GPL-2.0-or-later
// What the POSIX files service lets its tests choose.
#pragma once

// True: output files are written unnamed where the file system has such files. False
// takes the way of file systems without them (temporary names beside the output).
extern bool unnamedFilesAllowed;

// SPDX-License-Identifier: GPL-2.0-or-later
// The separator of paths on POSIX systems; apart from the files themselves, so that what
// only names files needs no more of the service.
#include "platform/files.h"

bool isPathSeparator(char c)
{
    return c == '/';
}

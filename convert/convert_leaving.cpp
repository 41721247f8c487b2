// SPDX-License-Identifier: GPL-2.0-or-later
// The converter's answer to the files service while it waits on a pipe: it has no window
// to keep answering, and an interrupt ends it the ordinary way.
#include "platform/leaving.h"

const char* leaveRequest()
{
    return nullptr;
}

// SPDX-License-Identifier: GPL-2.0-or-later
// Where standard output and error are all the user sees (a terminal, a browser's
// console), console lines are shown nowhere else.
#include "platform/sdl/sdl_platform.h"

namespace sdl {

void showConsoleLine(const char*) { }

}  // namespace sdl

// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

namespace sdl {

// Makes an error about a window that is gone no end of the program. Xlib has one error
// handler for the whole process, and SDL puts back the one it found at its start just
// before it closes its connections, where the last errors of its second connection come
// in: so this is set before SDL starts, and SDL's own handler hands errors on to it.
void catchGoneWindowErrors();

}  // namespace sdl

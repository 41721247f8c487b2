// SPDX-License-Identifier: GPL-2.0-or-later
// The X input method the environment names, checked before SDL opens it.
#pragma once

namespace sdl {

// Where XMODIFIERS names an input method that is not running, names none instead: Xlib
// would otherwise open no input method at all, and keys outside Latin-1 would give no
// text.
void dropMissingInputMethod();

}  // namespace sdl

// SPDX-License-Identifier: GPL-2.0-or-later
// The program's one built-in text.
#include "display/title.h"

// 106 characters at scale 1 from the title line's left edge fill the line.
constexpr int TitleTextLimit = 106;

extern const char titleText[] = "Tapix v1.3 - ZX Spectrum screen editor - (c) Kulem";

static_assert(sizeof titleText - 1 <= TitleTextLimit);

// SPDX-License-Identifier: GPL-2.0-or-later
// The bitmap of a .scr reordered column by column within each third (character row, then
// pixel line), which packs better: neighbouring bytes of a picture lie above one another
// more often than beside. The attributes keep their place.
#pragma once

#include "model/screen_codec.h"

ScreenFileData columnOrderOf(const ScreenFileData& screen);
ScreenFileData screenOrderOf(const ScreenFileData& columns);

// SPDX-License-Identifier: GPL-2.0-or-later
// The PAPER and INK colour columns below the zoom view, with their markers.
#pragma once

#include "model/brush.h"

// Redraws both columns in the brightness (0 or 1) and points the markers at ink and
// paper (Spectrum colour numbers). Leaves the current colour at 14.
void drawColourColumns(int bright, int ink, int paper);
// The columns for the brush: bright when its bright is on, a marker only for each of ink
// and paper that it does not keep.
void drawBrushColumns(const Brush& brush);

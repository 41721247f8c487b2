// SPDX-License-Identifier: GPL-2.0-or-later
// How the screen view, the zoom view and the colour columns show cells: the PC's colours
// or the Spectrum's own, FLASH shown or not, the cell grid. All off at start.
#pragma once

#include "model/brush.h"

#include <cstdint>

struct ScreenLook {
    bool spectrumColours = false;
    bool flashShown = false;
    // While FLASH is shown: flashing cells now show their ink and paper exchanged.
    bool flashSwapped = false;
    bool grid = false;
    // The colour columns show this brush instead of the zoomed cell's colours.
    bool brushColumns = false;
    Brush brush;

    bool operator==(const ScreenLook&) const = default;
};

// The look every later drawing of a cell uses.
void setScreenLook(const ScreenLook& look);
const ScreenLook& screenLook();

// Where the look draws in the Spectrum's colours, the framebuffer index of PC colour c.
int lookColour(int pcColour);

struct AttributeColours;
struct CellColours;
// The ink and paper a cell shows under the look, as framebuffer indexes.
CellColours lookColours(const AttributeColours& attribute);

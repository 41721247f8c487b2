// SPDX-License-Identifier: GPL-2.0-or-later
// The look of the cells: the colour set, FLASH and the grid.
#include "display/screen_look.h"

#include "display/colour_mapping.h"
#include "model/screen_image.h"
#include "platform/graphics_surface.h"

#include <utility>

namespace {

// Keeps the one look that cell drawing shares and turns cell attributes into framebuffer indexes
// under it; setting a look redraws nothing here.
ScreenLook currentLook;

}  // namespace

void setScreenLook(const ScreenLook& look)
{
    currentLook = look;
}

// The reference shows later setScreenLook calls too; copy it to keep an old look.
const ScreenLook& screenLook()
{
    return currentLook;
}

int lookColour(int pcColour)
{
    return currentLook.spectrumColours ? SpectrumLevelsBase + pcColour : pcColour;
}

CellColours lookColours(const AttributeColours& attribute)
{
    CellColours colours = displayColours(attribute);
    if (currentLook.flashShown && currentLook.flashSwapped && attribute.flash != 0) {
        std::swap(colours.ink, colours.paper);
    }
    // Mapped once per colour: a second pass through lookColour would add SpectrumLevelsBase again.
    colours.ink = lookColour(colours.ink);
    colours.paper = lookColour(colours.paper);
    return colours;
}

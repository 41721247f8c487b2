// SPDX-License-Identifier: GPL-2.0-or-later
// The display's bright rule: attribute bytes to the ink and paper a cell is drawn in.
#include "display/colour_mapping.h"

#include "model/screen_image.h"

namespace {

// There is no bright black on the display, so black stays black.
constexpr int brightened(int colour)
{
    return colour == PcBlack ? PcBlack : colour + PcIntensity;
}

}  // namespace

CellColours displayColours(std::uint8_t attribute)
{
    CellColours colours;
    colours.ink = zxToPcColour(attributeInk(attribute));
    colours.paper = zxToPcColour(attributePaper(attribute));
    if (attributeBright(attribute) != 0) {
        colours.ink = brightened(colours.ink);
        colours.paper = brightened(colours.paper);
    }
    return colours;
}

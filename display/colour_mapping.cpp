// SPDX-License-Identifier: GPL-2.0-or-later
// The display's bright rule: attributes to the ink and paper a cell is drawn in.
#include "display/colour_mapping.h"

int displayColour(int spectrumColour, int bright)
{
    const int colour = zxToPcColour(static_cast<unsigned>(spectrumColour));
    // There is no bright black on the display, so black stays black.
    return bright != 0 && colour != PcBlack ? colour + PcIntensity : colour;
}

CellColours displayColours(const AttributeColours& attribute)
{
    return {displayColour(attribute.ink, attribute.bright),
            displayColour(attribute.paper, attribute.bright)};
}

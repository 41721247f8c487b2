// SPDX-License-Identifier: GPL-2.0-or-later
// Applying the brush's fields to an attribute byte, and taking them from one.
#include "model/brush.h"

#include "model/screen_image.h"

// Moves ink, paper, bright and flash between a brush and an attribute byte, where a field without
// a value leaves its bits as they were.
std::uint8_t Brush::appliedTo(std::uint8_t attribute) const
{
    int result = attribute;
    if (ink) {
        result = (result & ~AttributeInk) | (*ink & AttributeInk);
    }
    if (paper) {
        result = (result & ~AttributePaper) | ((*paper << AttributePaperShift) & AttributePaper);
    }
    if (bright) {
        result = *bright ? result | AttributeBright : result & ~AttributeBright;
    }
    if (flash) {
        result = *flash ? result | AttributeFlash : result & ~AttributeFlash;
    }
    return static_cast<std::uint8_t>(result);
}

// Every field gets a value, so applying the result replaces all four, whatever the target held.
Brush Brush::of(std::uint8_t attribute)
{
    const AttributeColours fields = decodeAttribute(attribute);
    return {fields.ink, fields.paper, fields.bright != 0, fields.flash != 0};
}

std::optional<bool> nextSwitch(std::optional<bool> field)
{
    // Tests for a value, not for true: a field holding false goes on to the last return.
    if (!field) {
        return true;
    }
    if (*field) {
        return false;
    }
    return std::nullopt;
}

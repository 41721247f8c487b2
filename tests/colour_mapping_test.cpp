// SPDX-License-Identifier: GPL-2.0-or-later
// Tests for the Spectrum-to-PC colour mapping and the display's bright rule.
#include "display/colour_mapping.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

struct SpectrumCase {
    unsigned spectrum;
    int pc;
};

TEST(ColourMappingZx, ExchangesRedAndGreenAndKeepsLowBits)
{
    constexpr SpectrumCase Cases[] = {
        {0, 0}, {1, 1}, {2, 4},  {3, 5},  {4, 2},    {5, 3},
        {6, 6}, {7, 7}, {10, 4}, {15, 7}, {0x38, 0}, {0xFC, 2},
    };
    for (const SpectrumCase& c : Cases) {
        EXPECT_EQ(zxToPcColour(c.spectrum), c.pc) << "Spectrum colour " << c.spectrum;
    }
}

struct AttributeCase {
    std::uint8_t attribute;
    int ink;
    int paper;
};

TEST(ColourMappingDisplay, AppliesTheBrightRuleButKeepsBlackBlack)
{
    constexpr AttributeCase Cases[] = {
        {0x38, 0, 7},                   // the blank cell: white paper, black ink
        {0x47, 15, 0},                  // bright white on black, not dark grey
        {0x30, 0, 6},   {0x70, 0, 14},  // bright yellow paper, ink still black
        {0x0A, 4, 1},                   // red on blue
        {0x52, 12, 12},                 // bright red on bright red
        {0x61, 9, 10},                  // bright blue on bright green
        {0x40, 0, 0},                   // bright black on black stays black
        {0x7F, 15, 15}, {0xB8, 0, 7},   // flash is never shown
        {0xC5, 11, 0},  {0x00, 0, 0},
    };
    for (const AttributeCase& c : Cases) {
        const CellColours colours = displayColours(decodeAttribute(c.attribute));
        EXPECT_EQ(colours.ink, c.ink) << "attribute 0x" << std::hex << int{c.attribute};
        EXPECT_EQ(colours.paper, c.paper) << "attribute 0x" << std::hex << int{c.attribute};
    }
}

}  // namespace

// SPDX-License-Identifier: GPL-2.0-or-later
// The .spr sprite listing: one assembler db line per cell, pattern bytes and colour byte.
#include "model/sprite_listing.h"

#include "model/colour_numbers.h"

#include <cstdio>

namespace {

// Turns a screen into assembler text. spriteListing walks the cells, formats each one's eight
// pattern bytes and ends the line with the byte from listingColourByte, which recodes the
// attribute through zxToPcColour.
constexpr int ColourByteInkBits = 4;
constexpr int ListingBright = 8;
// Six characters of label, a tab, three for "db ", 27 for nine bytes, eight commas and CR LF make
// 47, so the reserve covers the whole listing without regrowth.
constexpr std::size_t ListingLineBytes = 48;

}  // namespace

int listingColourByte(std::uint8_t attribute)
{
    const AttributeColours colours = decodeAttribute(attribute);
    int ink = zxToPcColour(static_cast<unsigned>(colours.ink));
    int paper = zxToPcColour(static_cast<unsigned>(colours.paper));
    if (colours.bright != 0) {
        ink += ListingBright;
        paper += ListingBright;
    }
    // The shift binds before the or: PC ink 4 and paper 7, both bright, become 12 and 15 and pack
    // to 0xFC. Flash is not carried over.
    return ink | paper << ColourByteInkBits;
}

std::string spriteListing(const ScreenImage& image)
{
    std::string listing;
    listing.reserve(static_cast<std::size_t>(ScreenColumns * ScreenRows) * ListingLineBytes);
    char text[ListingLineBytes + 16];
    for (int row = 0; row < ScreenRows; ++row) {
        for (int column = 0; column < ScreenColumns; ++column) {
            const auto line = [&](int k) {
                return image.bitmap[cellLineIndex(column, row, k)];
            };
            const int length = std::snprintf(
                text, sizeof text,
                "s%2.2d_%2.2d\tdb "
                "#%2.2X,#%2.2X,#%2.2X,#%2.2X,#%2.2X,#%2.2X,#%2.2X,#%2.2X,#%2.2X\r\n",
                column, row, line(0), line(1), line(2), line(3), line(4), line(5), line(6), line(7),
                listingColourByte(image.attributes[cellAttributeIndex(column, row)]));
            listing.append(text, static_cast<std::size_t>(length));
        }
    }
    return listing;
}

// The .spr sprite listing: one assembler db line per cell, pattern bytes and colour byte.
#include "model/sprite_listing.h"

#include "display/colour_mapping.h"
#include "model/output_file.h"
#include "model/screen_image.h"

#include <cstdint>

namespace {

constexpr int ColourByteInkBits = 4;
constexpr int ListingBright = 8;

// Unlike the display, the listing brightens black too.
int colourByte(std::uint8_t attribute)
{
    int ink = zxToPcColour(attributeInk(attribute));
    int paper = zxToPcColour(attributePaper(attribute));
    if (attributeBright(attribute) != 0) {
        ink += ListingBright;
        paper += ListingBright;
    }
    return ink | paper << ColourByteInkBits;
}

}  // namespace

SaveResult saveSpriteListing()
{
    SaveResult result;
    result.fileName = takeOutputFileName(".spr");
    OutputFile file(result.fileName);
    if (!file.opened())
        return result;
    for (int row = 0; row < ScreenRows; ++row) {
        for (int column = 0; column < ScreenColumns; ++column) {
            const auto line = [&](int k) {
                return screenImage.bitmap[cellLineIndex(column, row, k)];
            };
            // The file is binary, so the CR LF is written as it is on every system.
            file.printf("s%2.2d_%2.2d\tdb "
                        "#%2.2X,#%2.2X,#%2.2X,#%2.2X,#%2.2X,#%2.2X,#%2.2X,#%2.2X,#%2.2X\r\n",
                        column, row, line(0), line(1), line(2), line(3), line(4), line(5), line(6),
                        line(7),
                        colourByte(screenImage.attributes[cellAttributeIndex(column, row)]));
        }
    }
    result.written = file.commit();
    return result;
}

// SPDX-License-Identifier: GPL-2.0-or-later
// Raw, assembler and C forms of the screen's bytes.
#include "codecs/code_export.h"

#include "model/sprite_listing.h"
#include "platform/files.h"

#include <cctype>
#include <cstdio>

namespace {

constexpr int CArrayBytesPerLine = 12;

bool attributesApart(const ExportLayout& layout)
{
    return layout.order == ByteOrder::Linear || layout.separateAttributes;
}

void appendByteLine(std::string& text, const char* label, const std::uint8_t* bytes, int count)
{
    text += label;
    text += "\tdb ";
    char hex[8];
    for (int i = 0; i < count; ++i) {
        std::snprintf(hex, sizeof hex, "%s#%2.2X", i == 0 ? "" : ",", bytes[i]);
        text += hex;
    }
    text += "\r\n";
}

}  // namespace

std::vector<std::uint8_t> exportBytes(const ScreenImage& image, const ExportLayout& layout)
{
    std::vector<std::uint8_t> bytes;
    if (layout.order == ByteOrder::Linear) {
        bytes.assign(image.bitmap.begin(), image.bitmap.end());
    } else {
        for (int row = 0; row < ScreenRows; ++row)
            for (int column = 0; column < ScreenColumns; ++column) {
                for (int line = 0; line < CellLines; ++line)
                    bytes.push_back(
                        image.bitmap[static_cast<std::size_t>(cellLineIndex(column, row, line))]);
                if (!layout.separateAttributes)
                    bytes.push_back(static_cast<std::uint8_t>(
                        listingColourByte(image.attributes[static_cast<std::size_t>(
                            cellAttributeIndex(column, row))])));
            }
    }
    if (attributesApart(layout))
        bytes.insert(bytes.end(), image.attributes.begin(), image.attributes.end());
    return bytes;
}

std::string assemblerListing(const ScreenImage& image, const ExportLayout& layout)
{
    if (!attributesApart(layout))
        return spriteListing(image);
    std::string text;
    char label[16];
    if (layout.order == ByteOrder::Linear) {
        for (int y = 0; y < ScreenPixelHeight; ++y) {
            std::snprintf(label, sizeof label, "l%3.3d", y);
            appendByteLine(text, label, &image.bitmap[static_cast<std::size_t>(y * BitmapRowBytes)],
                           BitmapRowBytes);
        }
    } else {
        for (int row = 0; row < ScreenRows; ++row)
            for (int column = 0; column < ScreenColumns; ++column) {
                std::uint8_t pattern[CellLines];
                for (int line = 0; line < CellLines; ++line)
                    pattern[line] =
                        image.bitmap[static_cast<std::size_t>(cellLineIndex(column, row, line))];
                std::snprintf(label, sizeof label, "s%2.2d_%2.2d", column, row);
                appendByteLine(text, label, pattern, CellLines);
            }
    }
    for (int row = 0; row < ScreenRows; ++row) {
        std::snprintf(label, sizeof label, "a%2.2d", row);
        appendByteLine(text, label,
                       &image.attributes[static_cast<std::size_t>(row * ScreenColumns)],
                       ScreenColumns);
    }
    return text;
}

std::string cArray(const ScreenImage& image, const ExportLayout& layout,
                   const std::string& identifier, bool forHeader)
{
    const std::vector<std::uint8_t> bytes = exportBytes(image, layout);
    std::string guard;
    for (char c : identifier)
        guard += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    guard += "_H";

    std::string text;
    if (forHeader)
        text += "#ifndef " + guard + "\n#define " + guard + "\n\n";
    text += std::string(forHeader ? "static " : "") + "const unsigned char " + identifier + "[" +
        std::to_string(bytes.size()) + "] = {\n";
    char hex[8];
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i % CArrayBytesPerLine == 0)
            text += "   ";
        std::snprintf(hex, sizeof hex, " 0x%2.2X,", bytes[i]);
        text += hex;
        if (i % CArrayBytesPerLine == CArrayBytesPerLine - 1 || i + 1 == bytes.size())
            text += "\n";
    }
    text += "};\n";
    if (forHeader)
        text += "\n#endif\n";
    return text;
}

std::string cIdentifierOf(const std::string& fileName)
{
    const std::string base = fileStem(fileName);
    std::string identifier;
    for (char c : base)
        identifier += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    if (identifier.empty() || std::isdigit(static_cast<unsigned char>(identifier[0])))
        identifier.insert(0, "screen_");
    return identifier;
}

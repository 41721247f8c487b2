// Temporary: the value model, .scr codec, sprite listing and files service the codecs build
// on, until they arrive in model/ and platform/; removed when they do.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// Fixes the sizes and byte arithmetic of a 256 by 192 Spectrum screen for the codecs: 6144 bitmap
// bytes and 768 attribute bytes, 6912 together. ScreenImage keeps the two parts in separate
// arrays, while ScreenFileData is one flat block, and decodeScreen and encodeScreen go between the
// two.
inline constexpr int ScreenColumns = 32;
inline constexpr int ScreenRows = 24;
inline constexpr int ScreenPixelWidth = 256;
inline constexpr int ScreenPixelHeight = 192;
inline constexpr int BitmapRowBytes = 32;
inline constexpr int BitmapBytes = 6144;
inline constexpr int AttributeBytes = 768;
inline constexpr int ScreenFileBytes = BitmapBytes + AttributeBytes;
inline constexpr int CellLines = 8;
inline constexpr int CellRowBytes = CellLines * BitmapRowBytes;
inline constexpr std::uint8_t AttributeBright = 0x40;
inline constexpr int AttributePaperShift = 3;

constexpr int attributeInk(std::uint8_t attribute)
{
    return attribute & 0x07;
}
constexpr int attributePaper(std::uint8_t attribute)
{
    return (attribute & 0x38) >> 3;
}
constexpr int attributeBright(std::uint8_t attribute)
{
    return (attribute & 0x40) >> 6;
}
constexpr int cellLineIndex(int column, int row, int line)
{
    return row * CellRowBytes + line * BitmapRowBytes + column;
}
constexpr int cellAttributeIndex(int column, int row)
{
    return row * ScreenColumns + column;
}
// Swaps bits 1 and 2 and keeps bit 0, so 2 becomes 4, 4 becomes 2, and 6 stays 6. Bits above the
// low three are dropped first.
constexpr int zxToPcColour(unsigned spectrumColour)
{
    const unsigned n = spectrumColour & 7;
    return static_cast<int>((n & 1) | ((n & 2) << 1) | ((n & 4) >> 1));
}

struct ScreenImage {
    std::array<std::uint8_t, BitmapBytes> bitmap{};
    std::array<std::uint8_t, AttributeBytes> attributes{};
    bool operator==(const ScreenImage&) const = default;
};

using ScreenFileData = std::array<std::uint8_t, ScreenFileBytes>;
ScreenImage decodeScreen(std::span<const std::uint8_t> bytes);
ScreenFileData encodeScreen(const ScreenImage& image);
std::string spriteListing(const ScreenImage& image);
int listingColourByte(std::uint8_t attribute);

bool readInputFile(const std::string& name, std::size_t maxBytes, std::vector<std::uint8_t>& bytes,
                   std::string& reason);
bool writeOutputFile(const std::string& name, std::span<const std::uint8_t> bytes,
                     std::string& reason);

// SPDX-License-Identifier: GPL-2.0-or-later
// Fuzzes dotted text drawing: any string at any position, near the screen or far off it,
// at scales 1..64, compared pixel for pixel with a drawing made straight from the font table.
#include "fuzz_support.h"

#include "display/font5x7.h"
#include "display/text.h"
#include "platform/framebuffer.h"
#include "platform/graphics_surface.h"
#include "platform/scripted/scripted_backend.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

constexpr int MaxScale = 64;
constexpr int NearSpan = 2048;  // -704..1343: the screen and a screen's width around it
constexpr int NearOffset = 704;
constexpr std::int64_t FarSpan = std::int64_t{1} << 22;
constexpr int EdgeSpan = 1024;   // this close to the ends of the int range
constexpr int HeaderBytes = 12;  // x (1 + 4), y (1 + 4), scale, colours
constexpr int ColourMask = 15;

using Screen = std::array<std::array<std::uint8_t, ScreenWidth>, ScreenHeight>;

class Reader {
public:
    Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) { }

    std::uint8_t byte() { return position_ < size_ ? data_[position_++] : 0; }

    std::uint32_t word()
    {
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i) {
            value = value << 8 | byte();
        }
        return value;
    }

    // The rest of the input, as far as drawText will read it.
    std::string text() const
    {
        std::string rest(reinterpret_cast<const char*>(data_ + std::min(position_, size_)),
                         size_ - std::min(position_, size_));
        return rest.substr(0, rest.find('\0'));
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t position_ = 0;
};

// One of four ranges: near the screen, far off it, anywhere, or at the ends of the range.
int coordinate(Reader& input)
{
    const std::uint8_t range = input.byte();
    const std::uint32_t raw = input.word();
    switch (range % 4) {
    case 0: return static_cast<int>(raw % NearSpan) - NearOffset;
    case 1: return static_cast<int>(static_cast<std::int64_t>(raw % (2 * FarSpan)) - FarSpan);
    case 2: return static_cast<int>(raw);
    default:
        return (raw & 1) != 0 ? INT_MAX - static_cast<int>(raw % EdgeSpan)
                              : INT_MIN + static_cast<int>(raw % EdgeSpan);
    }
}

bool onScreen(std::int64_t x, std::int64_t y)
{
    return x >= 0 && x < ScreenWidth && y >= 0 && y < ScreenHeight;
}

// The cleared cell and the dots of one character, in 64 bits so nothing overflows.
void drawExpectedGlyph(Screen& screen, std::int64_t x, std::int64_t y, unsigned char code,
                       int scale, std::uint8_t colour)
{
    if (code < FontFirstCode || code > FontLastCode) {
        return;
    }
    const std::int64_t left = std::max<std::int64_t>(x, 0);
    const std::int64_t top = std::max<std::int64_t>(y, 0);
    const std::int64_t right =
        std::min<std::int64_t>(x + FontCellWidth * scale - 1, ScreenWidth - 1);
    const std::int64_t bottom =
        std::min<std::int64_t>(y + FontGlyphRows * scale - 1, ScreenHeight - 1);
    for (std::int64_t py = top; py <= bottom; ++py) {
        for (std::int64_t px = left; px <= right; ++px) {
            screen[py][px] = 0;
        }
    }
    for (int row = 0; row < FontGlyphRows; ++row) {
        const unsigned char bits = Font5x7[(code - FontFirstCode) * FontGlyphRows + row];
        for (int column = 0; column < FontGlyphColumns; ++column) {
            const std::int64_t px = x + std::int64_t{column} * scale;
            const std::int64_t py = y + std::int64_t{row} * scale;
            if ((bits & (0x80 >> column)) != 0 && onScreen(px, py)) {
                screen[py][px] = colour;
            }
        }
    }
}

// What drawText must return and leave on the screen.
int drawExpectedText(Screen& screen, int x, int y, const std::string& text, int scale,
                     std::uint8_t colour)
{
    std::int64_t pen = x;
    for (const char c : text) {
        drawExpectedGlyph(screen, pen, y, static_cast<unsigned char>(c), scale, colour);
        pen += FontCellWidth * scale;
        if (pen >= ScreenWidth) {
            return 0;
        }
    }
    return 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < HeaderBytes) {
        return 0;
    }
    Reader input(data, size);
    const int x = coordinate(input);
    const int y = coordinate(input);
    const int scale = 1 + input.byte() % MaxScale;
    const std::uint8_t colours = input.byte();
    const auto colour = static_cast<std::uint8_t>(colours & ColourMask);
    const auto background = static_cast<std::uint8_t>(colours >> 4);
    const std::string text = input.text();

    scripted::reset();
    setVideoMode(VideoModeGraphics);
    static Screen expected;
    for (auto& row : framebuffer().pixels) {
        row.fill(background);
    }
    for (auto& row : expected) {
        row.fill(background);
    }
    setColour(colour);

    const int result = drawText(x, y, text.c_str(), scale);

    fuzz::require(result == 0 || result == 1, "drawText gave neither 0 nor 1");
    fuzz::require(result == drawExpectedText(expected, x, y, text, scale, colour),
                  "drawText's result is not where the pen stopped");
    fuzz::require(getColour() == colour, "drawText did not restore the colour");
    for (int py = 0; py < ScreenHeight; ++py) {
        if (std::memcmp(framebuffer().pixels[py].data(), expected[py].data(), ScreenWidth) != 0) {
            fuzz::fail("drawText drew other pixels than the font's dots on cleared cells");
        }
    }
    return 0;
}

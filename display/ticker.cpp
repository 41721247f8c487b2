// SPDX-License-Identifier: GPL-2.0-or-later
// The ticker strip: the logo, loading the text it shows, and the step that scrolls the
// strip one pixel left and adds a dot column at its right edge every fifth pass.
#include "display/ticker.h"

#include "display/colour_mapping.h"
#include "display/display_layout.h"
#include "display/font5x7.h"
#include "display/text.h"
#include "display/title.h"
#include "model/screen_image.h"
#include "platform/files.h"
#include "platform/graphics_surface.h"

#include <array>
#include <cstdint>
#include <memory>
#include <new>
#include <span>
#include <vector>

namespace {

constexpr int LogoScale = 5;
// The ticker shows about 3 characters a second, so this much of a file lasts for days;
// reading no more keeps start-up quick and memory small whatever the file's size.
constexpr std::size_t TickerFileLimit = std::size_t{1} << 20;

struct LogoPiece {
    const char* text;
    int colour;
    int x;
};

constexpr std::array<LogoPiece, 5> Logo = {{
    {"T", PcLightRed, 30},
    {"A", PcYellow, 60},
    {"P", PcLightGreen, 90},
    {"I", PcLightBlue, 120},
    {"X by Kulem >", PcWhite, 150},
}};

constexpr unsigned char Separator = 177;
constexpr int LineBufferSize = 256;
constexpr int LineCharacters = 254;
constexpr char LineFeed = '\n';
constexpr char CarriageReturn = '\r';
constexpr unsigned char Tab = 9;
constexpr unsigned char Space = 32;

constexpr int PassesPerColumn = 5;
constexpr int ColumnsPerCharacter = 6;  // the five glyph columns and a blank one
constexpr int DotSpacing = 5;
constexpr int TextColour = PcLightGrey;
constexpr int ScratchLeft = TickerLeft + 1;
constexpr int ScratchRight = TickerRight + 1;  // never drawn on, so it brings colour 0 in
constexpr int NewColumnX = TickerRight;
// The strip's image starts on a cache line inside the scratch block: its rows then line
// up with the framebuffer's, which makes the step's two copies markedly faster.
constexpr std::size_t ImageAlignment = 64;

// Up to `limit` bytes up to and including the next line feed from `from`, terminated;
// the count taken, 0 at the end of the bytes.
std::size_t takeLine(std::span<const std::uint8_t> bytes, std::size_t& from, char* line,
                     std::size_t limit)
{
    std::size_t count = 0;
    while (count < limit && from < bytes.size()) {
        const auto c = static_cast<char>(bytes[from++]);
        line[count++] = c;
        if (c == LineFeed) {
            break;
        }
    }
    line[count] = '\0';
    return count;
}

// The length of the string in the first `size` bytes, which need not hold a terminator.
std::size_t boundedLength(const char* text, std::size_t size)
{
    std::size_t length = 0;
    while (length < size && text[length] != '\0') {
        ++length;
    }
    return length;
}

// Each piece adds one separator for at least one file byte, so twice the file's size
// always holds the text.
std::string tickerTextOf(std::span<const std::uint8_t> bytes)
{
    const std::size_t size = bytes.size();
    if (size == 0 || size > (SIZE_MAX - 1) / 2) {
        return titleText;
    }
    const std::size_t capacity = 2 * size;
    std::string text;
    text.reserve(capacity);
    std::size_t from = 0;
    std::array<char, LineBufferSize> line{};
    for (;;) {
        line[0] = static_cast<char>(Separator);
        const std::size_t count = takeLine(bytes, from, &line[1], LineCharacters);
        if (count == 0) {
            break;
        }
        std::size_t pieceLength = 1 + boundedLength(&line[1], count);
        for (std::size_t i = pieceLength; i > 1; --i) {
            if (line[i - 1] == CarriageReturn) {
                pieceLength = i - 1;
                break;
            }
        }
        if (pieceLength > 1) {
            const std::size_t room = capacity - text.size();
            if (pieceLength > room) {
                pieceLength = room;
            }
            text.append(line.data(), pieceLength);
        }
        if (from == bytes.size() || text.size() == capacity) {
            break;
        }
    }
    return text;
}

std::size_t stripImageSize()
{
    return imageSize(ScratchLeft, TickerTop, ScratchRight, TickerBottom);
}

std::size_t scratchBlockSize()
{
    return stripImageSize() + ImageAlignment - 1;
}

// The strip's image inside the scratch block.
unsigned char* stripImage(Ticker& ticker)
{
    void* start = ticker.scratchImage.get();
    std::size_t space = scratchBlockSize();
    return static_cast<unsigned char*>(std::align(ImageAlignment, stripImageSize(), start, space));
}

// The next character to draw; a space or control character after a space is replaced by
// the byte that follows it, and the end of the text shows the separator and starts over.
void fetchCharacter(const char* text, TickerState& state)
{
    const int previous = state.currentCharacter;
    const auto byte = static_cast<unsigned char>(text[state.textPosition++]);
    if (byte == 0) {
        state.currentCharacter = Separator;
        state.textPosition = 0;
        return;
    }
    if (byte > Space) {
        state.currentCharacter = byte;
        return;
    }
    state.currentCharacter = byte == Tab ? Space : byte;
    if (previous != Space) {
        return;
    }
    const auto next = static_cast<unsigned char>(text[state.textPosition]);
    if (next == 0) {
        state.currentCharacter = Separator;
        state.textPosition = 0;
        return;
    }
    state.currentCharacter = next;
    ++state.textPosition;
}

void drawDotColumn(int character, int glyphColumn)
{
    setColour(TextColour);
    if (character < FontFirstCode || character > FontLastCode) {
        return;
    }
    const std::uint8_t mask = pixelMask(glyphColumn);
    const unsigned char* glyph = &Font5x7[(character - FontFirstCode) * FontGlyphRows];
    for (int r = 0; r < FontGlyphRows; ++r) {
        if ((glyph[r] & mask) != 0) {
            setPixel(NewColumnX, TickerTop + DotSpacing * r);
        }
    }
}

}  // namespace

void drawLogo()
{
    for (const LogoPiece& piece : Logo) {
        setColour(piece.colour);
        drawText(piece.x, TickerTop, piece.text, LogoScale);
    }
}

std::string loadTickerText(const char* fileName)
{
    std::vector<std::uint8_t> bytes;
    if (!readTextFile(fileName != nullptr ? fileName : DefaultTickerFile, TickerFileLimit, bytes)) {
        return titleText;
    }
    return tickerTextOf(bytes);
}

void prepareTicker(Ticker& ticker)
{
    ticker.scratchImage.reset(new (std::nothrow) unsigned char[scratchBlockSize()]);
    ticker.state = TickerState{};
}

void tickerStep(Ticker& ticker)
{
    if (ticker.scratchImage == nullptr) {
        return;
    }
    unsigned char* image = stripImage(ticker);
    getImage(ScratchLeft, TickerTop, ScratchRight, TickerBottom, image);
    putImage(TickerLeft, TickerTop, image, ImageReplace);

    TickerState& state = ticker.state;
    if (++state.passCounter != PassesPerColumn) {
        return;
    }
    state.passCounter = 0;
    if (state.glyphColumn == ColumnsPerCharacter) {
        state.glyphColumn = 0;
        fetchCharacter(ticker.text.c_str(), state);
    }
    drawDotColumn(state.currentCharacter, state.glyphColumn);
    ++state.glyphColumn;
}

void releaseTicker(Ticker& ticker)
{
    ticker.scratchImage.reset();
    ticker.text.clear();
}

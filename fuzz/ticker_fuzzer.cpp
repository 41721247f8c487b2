// SPDX-License-Identifier: GPL-2.0-or-later
// Fuzzes the ticker: any bytes as its text file, loaded, then scrolled for thousands of
// passes; the text and every dot column are checked against a model made from the rules
// of the ticker and the font table alone.
#include "fuzz_support.h"

#include "display/display_layout.h"
#include "display/font5x7.h"
#include "display/ticker.h"
#include "display/title.h"
#include "platform/framebuffer.h"
#include "platform/graphics_surface.h"
#include "platform/scripted/scripted_backend.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr char Separator = '\xB1';
constexpr std::size_t LineCharacters = 254;
constexpr int PassesPerCharacter = 30;
constexpr int PassesPerColumn = 5;
constexpr int ColumnsPerCharacter = 6;
constexpr int DotSpacing = 5;
constexpr int MinimumPasses = 2000;
constexpr int MaximumPasses = 20000;
constexpr int TextColour = 7;
constexpr int NewColumnX = TickerRight;
constexpr int NoColumn = -1;

// The text the file must give: for each line of at most 254 characters up to and
// including its line feed, the separator and the line as a C string cut at its last
// carriage return, when that leaves anything.
std::string expectedText(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) {
        return titleText;
    }
    std::string text;
    std::size_t position = 0;
    while (position < size) {
        std::string line;
        while (line.size() < LineCharacters && position < size) {
            const char c = static_cast<char>(data[position++]);
            line += c;
            if (c == '\n') {
                break;
            }
        }
        line = line.substr(0, line.find('\0'));
        const std::size_t lastReturn = line.rfind('\r');
        if (lastReturn != std::string::npos) {
            line.resize(lastReturn);
        }
        if (!line.empty()) {
            text += Separator;
            text += line;
        }
    }
    return text;
}

// The ticker's steps done by the rules: which character column each pass draws.
class TickerModel {
public:
    explicit TickerModel(std::string text) : text_(std::move(text)) { }

    // The dot column this pass draws, as character * 8 + column, or NoColumn.
    int step()
    {
        if (++passCounter_ != PassesPerColumn) {
            return NoColumn;
        }
        passCounter_ = 0;
        if (glyphColumn_ == ColumnsPerCharacter) {
            glyphColumn_ = 0;
            fetch();
        }
        return current_ * 8 + glyphColumn_++;
    }

private:
    unsigned char at(std::size_t position) const
    {
        return position < text_.size() ? static_cast<unsigned char>(text_[position]) : 0;
    }

    void startOver()
    {
        current_ = static_cast<unsigned char>(Separator);
        position_ = 0;
    }

    void fetch()
    {
        const int previous = current_;
        const unsigned char byte = at(position_++);
        if (byte == 0) {
            startOver();
            return;
        }
        if (byte > ' ') {
            current_ = byte;
            return;
        }
        current_ = byte == '\t' ? ' ' : byte;
        if (previous == ' ') {
            const unsigned char next = at(position_);
            if (next == 0) {
                startOver();
            } else {
                current_ = next;
                ++position_;
            }
        }
    }

    std::string text_;
    int passCounter_ = 0;
    int glyphColumn_ = ColumnsPerCharacter;
    std::size_t position_ = 0;
    int current_ = -1;
};

// Whether the dot of a drawn column at font row `row` is set.
bool dotSet(int drawn, int row)
{
    const int character = drawn / 8;
    const int column = drawn % 8;
    if (character < FontFirstCode || character > FontLastCode) {
        return false;
    }
    return (Font5x7[(character - FontFirstCode) * FontGlyphRows + row] & (0x80 >> column)) != 0;
}

// The colour at strip row y of a column that drew `drawn`.
int columnPixel(int drawn, int y)
{
    const int offset = y - TickerTop;
    if (drawn == NoColumn || offset % DotSpacing != 0) {
        return 0;
    }
    return dotSet(drawn, offset / DotSpacing) ? TextColour : 0;
}

using Screen = std::array<std::array<std::uint8_t, ScreenWidth>, ScreenHeight>;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static fuzz::MemoryFile file("ticker.txt");
    file.replaceContents(data, size);

    scripted::reset();
    setVideoMode(VideoModeGraphics);

    const std::string expected = expectedText(data, size);
    Ticker ticker;
    ticker.text = loadTickerText(file.path());
    fuzz::require((size == 0) == (ticker.text == titleText),
                  "titleText stands for a readable file, or a file's text for an empty one");
    fuzz::require(expected == ticker.text, "the ticker text differs from the file's lines");

    prepareTicker(ticker);
    TickerModel model(expected);
    // Twice through the text, so that it starts over at least once.
    const int passes = std::clamp(2 * PassesPerCharacter * (static_cast<int>(expected.size()) + 2),
                                  MinimumPasses, MaximumPasses);
    std::vector<int> drawn;
    drawn.reserve(static_cast<std::size_t>(passes));
    for (int pass = 0; pass < passes; ++pass) {
        tickerStep(ticker);
        drawn.push_back(model.step());
        for (int y = TickerTop; y <= TickerBottom; ++y) {
            if (framebuffer().pixels[y][NewColumnX] != columnPixel(drawn.back(), y)) {
                fuzz::fail("the new dot column differs from the character's glyph column");
            }
        }
        if (drawn.back() != NoColumn) {
            fuzz::require(getColour() == TextColour, "a drawing pass left another colour");
        }
    }

    // The strip holds the last 512 columns, shifted one pixel per pass; nothing else is
    // drawn.
    static Screen expectedScreen;
    for (auto& row : expectedScreen) {
        row.fill(0);
    }
    for (int age = 0; age < passes && age <= TickerRight - TickerLeft; ++age) {
        for (int y = TickerTop; y <= TickerBottom; ++y) {
            expectedScreen[y][TickerRight - age] =
                static_cast<std::uint8_t>(columnPixel(drawn[passes - 1 - age], y));
        }
    }
    for (int y = 0; y < ScreenHeight; ++y) {
        if (std::memcmp(framebuffer().pixels[y].data(), expectedScreen[y].data(), ScreenWidth) !=
            0) {
            fuzz::fail("the strip does not hold the columns drawn, shifted by the passes");
        }
    }
    releaseTicker(ticker);
    fuzz::require(ticker.text.empty() && ticker.scratchImage == nullptr,
                  "releaseTicker kept the text or the scratch image");
    return 0;
}

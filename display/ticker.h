// SPDX-License-Identifier: GPL-2.0-or-later
// The ticker strip: the logo, the text it scrolls, and one step of the scroll.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

// Where the ticker is in its text.
struct TickerState {
    int passCounter = 0;
    int glyphColumn = 6;
    std::size_t textPosition = 0;
    int currentCharacter = -1;  // none yet: not a space
};

struct Ticker {
    // The text it scrolls; it holds no NUL.
    std::string text;
    // Room for the strip's image; null when it could not be had, and the ticker then
    // stands still.
    std::unique_ptr<unsigned char[]> scratchImage;
    TickerState state;
};

void drawLogo();
// The text of the named file's first MiB (the default file when null), or titleText
// when it cannot be read.
std::string loadTickerText(const char* fileName);
// Allocates the scratch image and sets the step state.
void prepareTicker(Ticker& ticker);
void tickerStep(Ticker& ticker);
// Frees the scratch image and the text.
void releaseTicker(Ticker& ticker);

// The default ticker file, the program's own main source.
inline constexpr const char* DefaultTickerFile = "tapix.cpp";

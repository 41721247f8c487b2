// SPDX-License-Identifier: GPL-2.0-or-later
// The ticker strip: the logo, the text it scrolls, and one step of the scroll.
#pragma once

#include <cstddef>
#include <cstdint>

// Where the ticker is in its text.
struct TickerState {
    int passCounter = 0;
    int glyphColumn = 6;
    std::size_t textPosition = 0;
    int currentCharacter = -1;  // none yet: not a space
};

struct Ticker {
    // titleText, or a block read from a file and owned here.
    const char* text = nullptr;
    // Room for the strip's image; null when it could not be had, and the ticker then
    // stands still.
    unsigned char* scratchImage = nullptr;
    TickerState state;
};

extern Ticker ticker;

void drawLogo();
// The text of the named file's first MiB (the default file when null), or titleText
// when it cannot be read. A text read from a file is a new block; the caller keeps it in
// ticker.text.
const char* loadTickerText(const char* fileName);
// Allocates the scratch image and sets the step state; without a text, titleText.
void prepareTicker();
void tickerStep();
// Frees the scratch image and a text read from a file.
void releaseTicker();

// The default ticker file, the program's own main source.
inline constexpr const char* DefaultTickerFile = "tapix.cpp";

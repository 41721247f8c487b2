// SPDX-License-Identifier: GPL-2.0-or-later
#include "codecs/screen_order.h"

namespace {

constexpr int Thirds = 3;
constexpr int ThirdBytes = 2048;
constexpr int LineBytes = 256;  // from one pixel line of a character row to the next

// The .scr address of each place in column order.
template <typename Move> void eachPlace(Move move)
{
    std::size_t place = 0;
    for (int third = 0; third < Thirds; ++third)
        for (int column = 0; column < ScreenColumns; ++column)
            for (int row = 0; row < CellLines; ++row)
                for (int line = 0; line < CellLines; ++line)
                    move(place++,
                         static_cast<std::size_t>(third * ThirdBytes + line * LineBytes +
                                                  row * BitmapRowBytes + column));
}

}  // namespace

ScreenFileData columnOrderOf(const ScreenFileData& screen)
{
    ScreenFileData columns = screen;
    eachPlace([&](std::size_t place, std::size_t address) { columns[place] = screen[address]; });
    return columns;
}

ScreenFileData screenOrderOf(const ScreenFileData& columns)
{
    ScreenFileData screen = columns;
    eachPlace([&](std::size_t place, std::size_t address) { screen[address] = columns[place]; });
    return screen;
}

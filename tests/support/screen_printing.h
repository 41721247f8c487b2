// SPDX-License-Identifier: GPL-2.0-or-later
// How a failed comparison shows a screen image, a cell, a cell position and colours: the cell most
// cells hold once, then each cell that differs from it, so two screens that differ in a
// few cells show those cells.
#pragma once

#include "model/screen_image.h"

#include <cstdio>
#include <map>
#include <ostream>
#include <string>

// Turns screen values into text for failure messages; GoogleTest finds the PrintTo overloads by
// the type of their first argument. The text of a cell is also the key by which cells are
// compared, so two cells count as alike when their pattern bytes and attribute match. An image is
// walked twice: once to count the texts and pick the most frequent, once to list the cells that
// differ from it.
inline std::string describeCell(const CellState& cell)
{
    std::string text = "pattern";
    // Holds a space, two hex digits and the ending null.
    char byte[8];
    for (std::uint8_t line : cell.pattern) {
        std::snprintf(byte, sizeof byte, " %02X", line);
        text += byte;
    }
    std::snprintf(byte, sizeof byte, " %02X", cell.attribute);
    return text + " attribute" + byte;
}

inline void PrintTo(const CellState& cell, std::ostream* out)
{
    *out << describeCell(cell);
}

inline void PrintTo(const CellPosition& cell, std::ostream* out)
{
    *out << "(" << cell.column << ", " << cell.row << ")";
}

inline void PrintTo(const AttributeColours& colours, std::ostream* out)
{
    *out << "ink " << colours.ink << " paper " << colours.paper << " bright " << colours.bright
         << " flash " << colours.flash;
}

inline void PrintTo(const ScreenImage& image, std::ostream* out)
{
    // With 20 differing cells, 16 are written out and the text ends with "and 4 cells more".
    constexpr int ListedAtMost = 16;
    std::map<std::string, int> counts;
    for (int row = 0; row < ScreenRows; ++row) {
        for (int column = 0; column < ScreenColumns; ++column) {
            ++counts[describeCell(cellState(image, column, row))];
        }
    }
    auto common = counts.begin();
    // The map is sorted by text and only a higher count replaces the choice, so on a tie the first
    // text in that order wins and equal images print alike.
    for (auto it = counts.begin(); it != counts.end(); ++it) {
        if (it->second > common->second) {
            common = it;
        }
    }
    *out << "{" << common->second << " cells: " << common->first;
    int listed = 0;
    int unlisted = 0;
    for (int row = 0; row < ScreenRows; ++row) {
        for (int column = 0; column < ScreenColumns; ++column) {
            const std::string cell = describeCell(cellState(image, column, row));
            if (cell == common->first) {
                continue;
            }
            if (listed == ListedAtMost) {
                ++unlisted;
                continue;
            }
            *out << "; (" << column << ", " << row << "): " << cell;
            ++listed;
        }
    }
    if (unlisted != 0) {
        *out << "; and " << unlisted << " cells more";
    }
    *out << "}";
}

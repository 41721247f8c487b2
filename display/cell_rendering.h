// SPDX-License-Identifier: GPL-2.0-or-later
// Drawing the screen image: cells in the screen view and the zoom view, the selection
// frame, and whole-view redraws.
#pragma once

#include "model/screen_image.h"

enum class CellDrawMode {
    BlackWhite = 0,  // screen view, set pixels black, clear ones white
    Colour = 1,      // screen view, in the cell's colours
    Zoom = 2,        // zoom view, with the colour columns for its attribute
};

// In the colours of the screen look (display/screen_look.h).
void drawCell(const ScreenImage& image, int column, int row, CellDrawMode mode);
// A one-pixel blue and yellow dotted frame on the cell's outer ring in the screen view.
void drawSelectionFrame(int column, int row);
// The grid's dots on the cell's top and left edges where they lie between cells; drawn
// with every cell in the screen view while the look has the grid.
void drawCellGrid(int column, int row);
void drawGrid();
// Every cell, row by row; no zoom view, no frame.
void redrawScreenView(const ScreenImage& image, CellDrawMode mode);
// The screen view in colour, one Spectrum pixel row at a time, as after a load.
void drawLoadedScreenView(const ScreenImage& image);

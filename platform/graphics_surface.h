// SPDX-License-Identifier: GPL-2.0-or-later
// The raster graphics service the display draws on: 640x480 pixels, 16 palette indexes,
// a current colour and a current position. Every operation clips to the screen.
#pragma once

#include <cstddef>

// The display's size, the one place it is written.
inline constexpr int ScreenWidth = 640;
inline constexpr int ScreenHeight = 480;

inline constexpr int VideoModeGraphics = 18;  // 640x480, 16 colours
inline constexpr int VideoModeStartup = -1;   // back to the mode in force at start-up

inline constexpr int RectangleFilled = 0;
inline constexpr int RectangleOutline = 2;

// putImage actions, as the PC graphics libraries number them.
inline constexpr int ImageOr = 0;
inline constexpr int ImageAnd = 1;
inline constexpr int ImageInverted = 2;
inline constexpr int ImageReplace = 3;
inline constexpr int ImageXor = 4;

struct VideoConfig {
    int xPixels = 0;
    int yPixels = 0;
};

// Opens (18) or closes (-1) the graphics screen; each backend has its own.
void setVideoMode(int mode);

void setColour(int colour);
// Any of the framebuffer's 32 indexes (modulo 32): the 16 colours, then from
// SpectrumLevelsBase the same colours as the Spectrum shows them.
inline constexpr int SpectrumLevelsBase = 16;
void setFramebufferColour(int index);
int getColour();
void setPixel(int x, int y);
// Corners included. Mode 2 draws the four edges, mode 0 every pixel.
void drawRectangle(int mode, int x1, int y1, int x2, int y2);
void moveTo(int x, int y);
// Both ends drawn; (x, y) becomes the current position.
void lineTo(int x, int y);
// Bytes that getImage needs for the rectangle, header included.
std::size_t imageSize(int x1, int y1, int x2, int y2);
void getImage(int x1, int y1, int x2, int y2, void* buffer);
void putImage(int x, int y, const void* buffer, int action);
VideoConfig queryVideoConfig();

// Where each area of the display lies, in screen pixels (both corners included).
#pragma once

inline constexpr int TitleX = 3;
inline constexpr int TitleY = 4;

inline constexpr int ScreenViewLeft = 0;
inline constexpr int ScreenViewTop = 16;
inline constexpr int ScreenViewRight = 511;
inline constexpr int ScreenViewBottom = 399;
inline constexpr int ScreenViewScale = 2;
inline constexpr int CellViewSize = 16;  // one cell in the screen view

inline constexpr int ZoomViewLeft = 512;
inline constexpr int ZoomViewTop = 16;
inline constexpr int ZoomViewRight = 639;
inline constexpr int ZoomViewBottom = 143;
inline constexpr int ZoomScale = 16;

inline constexpr int TickerLeft = 0;
inline constexpr int TickerTop = 427;
inline constexpr int TickerRight = 511;
inline constexpr int TickerBottom = 461;

inline constexpr int StatusX = 539;
inline constexpr int StatusY = 464;

// SPDX-License-Identifier: GPL-2.0-or-later
// The largest drawings the tools make (a fill of the whole screen, a box around it, a line
// across it) against writing the screen's 6912 bytes once.
#include "floor_report.h"

#include "model/screen_drawing.h"
#include "model/screen_image.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

namespace {

constexpr PixelPoint TopLeft{0, 0};
constexpr PixelPoint BottomRight{ScreenPixelWidth - 1, ScreenPixelHeight - 1};

// Each drawing on a blank screen with a brush that colours every cell it reaches, as the
// tools draw; making the screen blank first is timed with the floor too.
template <typename Draw> void drawOnBlankScreens(benchmark::State& state, Draw draw)
{
    auto image = std::make_unique<ScreenImage>();
    const PixelPen pen{true, Brush{2, 6, true, std::nullopt}};
    for (auto _ : state) {
        blankScreenImage(*image);
        ChangedCells changed;
        draw(*image, pen, changed);
        benchmark::DoNotOptimize(image->bitmap.data());
        benchmark::ClobberMemory();
    }
}

void BM_FillWholeScreen(benchmark::State& state)
{
    drawOnBlankScreens(state, [](ScreenImage& image, const PixelPen& pen, ChangedCells& changed) {
        floodFill(image, {100, 100}, pen, changed);
    });
}
TAPIX_BENCHMARK(BM_FillWholeScreen);

void BM_FilledBoxWholeScreen(benchmark::State& state)
{
    drawOnBlankScreens(state, [](ScreenImage& image, const PixelPen& pen, ChangedCells& changed) {
        drawBox(image, TopLeft, BottomRight, true, pen, changed);
    });
}
TAPIX_BENCHMARK(BM_FilledBoxWholeScreen);

void BM_BoxAroundScreen(benchmark::State& state)
{
    drawOnBlankScreens(state, [](ScreenImage& image, const PixelPen& pen, ChangedCells& changed) {
        drawBox(image, TopLeft, BottomRight, false, pen, changed);
    });
}
TAPIX_BENCHMARK(BM_BoxAroundScreen);

void BM_LineAcrossScreen(benchmark::State& state)
{
    drawOnBlankScreens(state, [](ScreenImage& image, const PixelPen& pen, ChangedCells& changed) {
        drawLine(image, TopLeft, BottomRight, pen, changed);
    });
}
TAPIX_BENCHMARK(BM_LineAcrossScreen);

void BM_FilledEllipseWholeScreen(benchmark::State& state)
{
    drawOnBlankScreens(state, [](ScreenImage& image, const PixelPen& pen, ChangedCells& changed) {
        drawEllipse(image, TopLeft, BottomRight, true, pen, changed);
    });
}
TAPIX_BENCHMARK(BM_FilledEllipseWholeScreen);

// The blank screen, then every byte of it written once: no drawing of the whole screen
// can do less.
void BM_FillWholeScreen_Floor_memset(benchmark::State& state)
{
    auto image = std::make_unique<ScreenImage>();
    int value = 0;
    for (auto _ : state) {
        blankScreenImage(*image);
        value ^= 0xFF;
        std::memset(image->bitmap.data(), value, BitmapBytes);
        std::memset(image->attributes.data(), value, AttributeBytes);
        benchmark::DoNotOptimize(image->bitmap.data());
        benchmark::ClobberMemory();
    }
}
TAPIX_BENCHMARK(BM_FillWholeScreen_Floor_memset);
// The same floor beside each of the others.
BENCHMARK(BM_FillWholeScreen_Floor_memset)
    ->Name("BM_FilledBoxWholeScreen_Floor_memset")
    ->ComputeStatistics(FastestStatistic, fastestRepetition);
BENCHMARK(BM_FillWholeScreen_Floor_memset)
    ->Name("BM_BoxAroundScreen_Floor_memset")
    ->ComputeStatistics(FastestStatistic, fastestRepetition);
BENCHMARK(BM_FillWholeScreen_Floor_memset)
    ->Name("BM_LineAcrossScreen_Floor_memset")
    ->ComputeStatistics(FastestStatistic, fastestRepetition);
BENCHMARK(BM_FillWholeScreen_Floor_memset)
    ->Name("BM_FilledEllipseWholeScreen_Floor_memset")
    ->ComputeStatistics(FastestStatistic, fastestRepetition);

}  // namespace

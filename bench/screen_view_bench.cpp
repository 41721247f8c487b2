// SPDX-License-Identifier: GPL-2.0-or-later
// Redrawing the whole screen view in colour against filling its area with one value.
#include "floor_report.h"

#include "support/program_runner.h"

#include "display/cell_rendering.h"
#include "display/display_layout.h"
#include "model/screen_image.h"
#include "platform/framebuffer.h"
#include "platform/graphics_surface.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <random>

namespace {

constexpr int ViewWidth = ScreenViewRight - ScreenViewLeft + 1;
constexpr unsigned PictureSeed = 6912;

// A busy picture: every byte of bitmap and attributes drawn at random.
ScreenImage randomPicture()
{
    ScreenImage screenImage;
    std::mt19937 random(PictureSeed);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int i = 0; i < BitmapBytes; ++i) {
        screenImage.bitmap[i] = static_cast<std::uint8_t>(byte(random));
    }
    for (int i = 0; i < AttributeBytes; ++i) {
        screenImage.attributes[i] = static_cast<std::uint8_t>(byte(random));
    }
    return screenImage;
}

void BM_RedrawScreenViewColour(benchmark::State& state)
{
    startFreshProcess();
    const ScreenImage image = randomPicture();
    setVideoMode(VideoModeGraphics);
    for (auto _ : state) {
        redrawScreenView(image, CellDrawMode::Colour);
        benchmark::DoNotOptimize(framebuffer().pixels.data());
        benchmark::ClobberMemory();
    }
}
TAPIX_BENCHMARK(BM_RedrawScreenViewColour);

// Each row of the view area set to one colour, in the program's own framebuffer.
void BM_RedrawScreenViewColour_Floor_memset(benchmark::State& state)
{
    startFreshProcess();
    Framebuffer& screen = framebuffer();
    int colour = 0;
    for (auto _ : state) {
        for (int y = ScreenViewTop; y <= ScreenViewBottom; ++y) {
            std::memset(&screen.pixels[y][ScreenViewLeft], colour, ViewWidth);
        }
        colour = (colour + 1) % PaletteSize;
        benchmark::DoNotOptimize(screen.pixels.data());
        benchmark::ClobberMemory();
    }
}
TAPIX_BENCHMARK(BM_RedrawScreenViewColour_Floor_memset);

}  // namespace

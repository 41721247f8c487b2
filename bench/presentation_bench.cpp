// SPDX-License-Identifier: GPL-2.0-or-later
// Presenting the framebuffer into window pixels at factors 1, 2, 4 and 8: a whole frame and
// the ticker strip alone, every pixel changed, each against writing the same bytes with
// memset, which is the least any presentation of them can cost.
#include "floor_report.h"

#include "support/program_runner.h"
#include "window_pixels.h"

#include "display/display_layout.h"
#include "platform/framebuffer.h"
#include "platform/mouse_driver_emulation.h"
#include "platform/presentation.h"

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <string>

namespace {

constexpr unsigned PictureSeed = 640;
// The pointer rests on the buttons, away from the ticker strip, as the loop leaves it.
constexpr int PointerX = 560;
constexpr int PointerY = 336;
constexpr int Factors[] = {1, 2, 4, 8};

// Two pictures of all 16 colours that differ in every pixel, presented in turn, so that
// each presentation writes every pixel of the rows marked dirty.
struct Scene {
    explicit Scene(int factor) : window(factor)
    {
        std::mt19937 random(PictureSeed);
        std::uniform_int_distribution<int> colour(0, PaletteSize - 1);
        for (int y = 0; y < ScreenHeight; ++y) {
            for (int x = 0; x < ScreenWidth; ++x) {
                const int value = colour(random);
                pictures[0]->pixels[y][x] = static_cast<std::uint8_t>(value);
                pictures[1]->pixels[y][x] = static_cast<std::uint8_t>((value + 1) % PaletteSize);
            }
        }
        pointer.shown = true;
        pointer.x = PointerX;
        pointer.y = PointerY;
        pointer.screenMask = EmulatedMouseDriver::DefaultScreenMask;
        pointer.cursorMask = EmulatedMouseDriver::DefaultCursorMask;
        presenter.present(*pictures[1], pointer, window.destination());
    }

    std::unique_ptr<Framebuffer> pictures[2] = {std::make_unique<Framebuffer>(),
                                                std::make_unique<Framebuffer>()};
    WindowPixels window;
    Presenter presenter;
    PointerOverlay pointer;
};

void presentRows(benchmark::State& state, int factor, int firstRow, int lastRow)
{
    Scene scene(factor);
    int turn = 0;
    for (auto _ : state) {
        Framebuffer& picture = *scene.pictures[turn];
        for (int row = firstRow; row <= lastRow; ++row) {
            picture.dirtyRows[row] = true;
        }
        scene.presenter.present(picture, scene.pointer, scene.window.destination());
        picture.dirtyRows.fill(false);
        turn = 1 - turn;
        benchmark::DoNotOptimize(scene.window.data());
        benchmark::ClobberMemory();
    }
}

// The window rows that the framebuffer rows first..last cover, written with memset.
void writeRows(benchmark::State& state, int factor, int firstRow, int lastRow)
{
    WindowPixels window(factor);
    const std::size_t rowBytes = window.rowBytes();
    std::byte* start = reinterpret_cast<std::byte*>(window.data()) +
        static_cast<std::size_t>(firstRow) * factor * rowBytes;
    const std::size_t bytes = static_cast<std::size_t>(lastRow - firstRow + 1) * factor * rowBytes;
    int value = 0;
    for (auto _ : state) {
        std::memset(start, value, bytes);
        value ^= 0x55;
        benchmark::DoNotOptimize(window.data());
        benchmark::ClobberMemory();
    }
}

// NAME/xF and its floor NAME_Floor_memset/xF for each factor.
void registerAtEveryFactor(const char* name, int firstRow, int lastRow)
{
    for (const int factor : Factors) {
        const std::string suffix = "/x" + std::to_string(factor);
        benchmark::RegisterBenchmark((name + suffix).c_str(), [=](benchmark::State& state) {
            presentRows(state, factor, firstRow, lastRow);
        })->ComputeStatistics(FastestStatistic, fastestRepetition);
        benchmark::RegisterBenchmark(
            (name + std::string("_Floor_memset") + suffix).c_str(),
            [=](benchmark::State& state) { writeRows(state, factor, firstRow, lastRow); })
            ->ComputeStatistics(FastestStatistic, fastestRepetition);
    }
}

const bool Registered = [] {
    registerAtEveryFactor("BM_PresentFullFrame", 0, ScreenHeight - 1);
    registerAtEveryFactor("BM_PresentTickerStrip", TickerTop, TickerBottom);
    return true;
}();

}  // namespace

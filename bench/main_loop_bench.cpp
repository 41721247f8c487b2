// SPDX-License-Identifier: GPL-2.0-or-later
// One pass of the main loop with the ticker running, on the scripted backend: alone,
// against the plain move of the ticker strip that each pass has to make, and with its
// presentation into a window at factors 2 and 8, against writing the window pixels that
// change (the dot rows of the strip) with memset.
#include "floor_report.h"

#include "support/program_runner.h"
#include "support/temporary_directory.h"

#include "window_pixels.h"

#include "display/display_layout.h"
#include "platform/framebuffer.h"
#include "platform/mouse_driver_emulation.h"
#include "platform/presentation.h"

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>

namespace {

constexpr int SpaceKey = ' ';
// No region: a key here only starts the ticker.
constexpr int HarmlessX = 520;
constexpr int HarmlessY = 300;
// Passes left untimed after start-up, so the logo has begun to scroll.
constexpr int WarmUpPasses = 100;
constexpr int EscapeStatus = 1;

constexpr int StripWidth = TickerRight - TickerLeft + 1;
constexpr int StripHeight = TickerBottom - TickerTop + 1;
// Once the logo has scrolled out, only the rows of the ticker's dots change.
constexpr int LogoGonePasses = 600;
constexpr int DotRows = 7;
constexpr int DotSpacing = 5;

// Each timed pass is one iteration, counted at the end of the pass, after `presentation`;
// start-up and shutdown lie outside the timing.
void timePasses(benchmark::State& state, int warmUpPasses,
                const std::function<void()>& presentation)
{
    TemporaryDirectory directory;
    CurrentDirectory inside(directory.path());
    startFreshProcess();
    scripted::setRecording(false);

    bool done = false;
    scripted::setPassSource([&done](int pass, scripted::Pass& next) {
        if (done) {
            return false;
        }
        next = pass == 0 ? keyAt(SpaceKey, HarmlessX, HarmlessY) : idle(HarmlessX, HarmlessY);
        return true;
    });
    scripted::onPassEnd([&](int pass) {
        presentation();
        if (pass >= warmUpPasses && !state.KeepRunning()) {
            done = true;
        }
    });

    const int status = runProgram({});
    scripted::onPassEnd(nullptr);
    scripted::setPassSource(nullptr);
    if (status != EscapeStatus) {
        state.SkipWithError("the program did not end by ESC");
    }
}

void BM_MainLoopPass(benchmark::State& state)
{
    timePasses(state, WarmUpPasses, [] {});
}
TAPIX_BENCHMARK(BM_MainLoopPass);

// A ticker pass presented as the window does it: the changed rows into 32-bit window
// pixels, the pointer drawn, the dirty marks cleared.
void tickerPass(benchmark::State& state, int factor)
{
    WindowPixels window(factor);
    Presenter presenter;
    timePasses(state, LogoGonePasses, [&] {
        Framebuffer& screen = framebuffer();
        presenter.present(screen, pointerOverlayOf(scripted::driver()), window.destination());
        screen.dirtyRows.fill(false);
        benchmark::DoNotOptimize(window.data());
    });
}

// The window rows of the strip's dot rows, the strip's width, written with memset.
void tickerPassFloor(benchmark::State& state, int factor)
{
    WindowPixels window(factor);
    const std::size_t rowBytes = window.rowBytes();
    const std::size_t stripBytes =
        static_cast<std::size_t>(StripWidth) * factor * sizeof(std::uint32_t);
    auto* pixels = reinterpret_cast<std::byte*>(window.data());
    int value = 0;
    for (auto _ : state) {
        for (int dot = 0; dot < DotRows; ++dot) {
            const int top = (TickerTop + DotSpacing * dot) * factor;
            for (int y = top; y < top + factor; ++y) {
                std::memset(pixels + static_cast<std::size_t>(y) * rowBytes, value, stripBytes);
            }
        }
        value ^= 0x55;
        benchmark::DoNotOptimize(window.data());
        benchmark::ClobberMemory();
    }
}

const bool Registered = [] {
    for (const int factor : {2, 8}) {
        const std::string suffix = "/x" + std::to_string(factor);
        benchmark::RegisterBenchmark(("BM_TickerPass" + suffix).c_str(),
                                     [=](benchmark::State& state) { tickerPass(state, factor); })
            ->ComputeStatistics(FastestStatistic, fastestRepetition);
        benchmark::RegisterBenchmark(
            ("BM_TickerPass_Floor_memset" + suffix).c_str(),
            [=](benchmark::State& state) { tickerPassFloor(state, factor); })
            ->ComputeStatistics(FastestStatistic, fastestRepetition);
    }
    return true;
}();

// Each of the strip's 35 rows moved one pixel left, in the program's own framebuffer.
void BM_MainLoopPass_Floor_memmove(benchmark::State& state)
{
    startFreshProcess();
    Framebuffer& screen = framebuffer();
    for (auto _ : state) {
        for (int y = TickerTop; y < TickerTop + StripHeight; ++y) {
            std::uint8_t* row = &screen.pixels[y][TickerLeft];
            std::memmove(row, row + 1, StripWidth);
        }
        benchmark::DoNotOptimize(screen.pixels.data());
        benchmark::ClobberMemory();
    }
}
TAPIX_BENCHMARK(BM_MainLoopPass_Floor_memmove);

}  // namespace

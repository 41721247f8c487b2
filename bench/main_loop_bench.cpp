// SPDX-License-Identifier: GPL-2.0-or-later
// One pass of the main loop with the ticker running, on the scripted backend: alone,
// against the plain move of the ticker strip that each pass has to make, and with its
// presentation into a window at factors 2 and 8, against writing with memset the bytes of
// the window pixels whose colour the pass changes, which any presentation must write.
#include "floor_report.h"

#include "support/program_runner.h"
#include "support/temporary_directory.h"

#include "window_pixels.h"

#include "display/display_layout.h"
#include "model/screen_image.h"
#include "platform/framebuffer.h"
#include "platform/mouse_driver_emulation.h"
#include "platform/presentation.h"

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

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

// Runs the program with the ticker started; passEnded is called at the end of each pass
// and returns true to end the run. Start-up and shutdown lie outside it.
int runTickerPasses(const std::function<bool(int)>& passEnded)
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
    scripted::onPassEnd([&](int pass) { done = done || passEnded(pass); });

    const int status = runProgram({});
    scripted::onPassEnd(nullptr);
    scripted::setPassSource(nullptr);
    return status;
}

// Each timed pass is one iteration, counted at the end of the pass, after `presentation`.
void timePasses(benchmark::State& state, int warmUpPasses,
                const std::function<void()>& presentation)
{
    const int status = runTickerPasses([&](int pass) {
        presentation();
        return pass >= warmUpPasses && !state.KeepRunning();
    });
    if (status != EscapeStatus) {
        state.SkipWithError("the program did not end by ESC");
    }
}

// How many pixels of the strip each of `passes` passes changes, once the logo is gone.
std::vector<std::size_t> changedStripPixels(int passes)
{
    std::vector<std::size_t> counts;
    auto shown = std::make_unique<Framebuffer>();
    runTickerPasses([&](int pass) {
        const Framebuffer& screen = framebuffer();
        std::size_t changed = 0;
        for (int y = TickerTop; y <= TickerBottom; ++y) {
            for (int x = TickerLeft; x <= TickerRight; ++x) {
                changed += screen.pixels[y][x] != shown->pixels[y][x] ? 1 : 0;
            }
            shown->pixels[y] = screen.pixels[y];
        }
        if (pass > LogoGonePasses) {
            counts.push_back(changed);
        }
        return counts.size() == static_cast<std::size_t>(passes);
    });
    return counts;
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

// Each of the strip's 35 rows moved one pixel left in the program's own framebuffer, as
// every pass must.
void moveStrip(Framebuffer& screen)
{
    for (int y = TickerTop; y < TickerTop + StripHeight; ++y) {
        std::uint8_t* row = &screen.pixels[y][TickerLeft];
        std::memmove(row, row + 1, StripWidth);
    }
}

// The pass's own move of the strip, and then the bytes of the window pixels that it
// changes written with memset, pass by pass as the program changes them.
void tickerPassFloor(benchmark::State& state, int factor)
{
    startFreshProcess();
    Framebuffer& screen = framebuffer();
    constexpr int RecordedPasses = 1000;
    static const std::vector<std::size_t> changed = changedStripPixels(RecordedPasses);
    WindowPixels window(factor);
    auto* pixels = reinterpret_cast<std::byte*>(window.data()) +
        static_cast<std::size_t>(TickerTop) * factor * window.rowBytes();
    const std::size_t pixelBytes =
        static_cast<std::size_t>(factor) * factor * sizeof(std::uint32_t);
    std::size_t pass = 0;
    int value = 0;
    for (auto _ : state) {
        moveStrip(screen);
        std::memset(pixels, value, changed[pass] * pixelBytes);
        pass = (pass + 1) % changed.size();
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
            ("BM_TickerPass_Floor_move+memset" + suffix).c_str(),
            [=](benchmark::State& state) { tickerPassFloor(state, factor); })
            ->ComputeStatistics(FastestStatistic, fastestRepetition);
    }
    return true;
}();

// Each of the strip's 35 rows moved one pixel left, in the program's own framebuffer, and
// the screen compared with the one saved, as each pass must to tell whether there is
// unsaved work.
void BM_MainLoopPass_Floor_memmove_memcmp(benchmark::State& state)
{
    startFreshProcess();
    Framebuffer& screen = framebuffer();
    const auto image = std::make_unique<ScreenImage>();
    const auto saved = std::make_unique<ScreenImage>();
    for (auto _ : state) {
        moveStrip(screen);
        benchmark::DoNotOptimize(*image == *saved);
        benchmark::DoNotOptimize(screen.pixels.data());
        benchmark::ClobberMemory();
    }
}
TAPIX_BENCHMARK(BM_MainLoopPass_Floor_memmove_memcmp);

}  // namespace

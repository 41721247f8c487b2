// One pass of the main loop with the ticker running, on the scripted backend, against
// the plain move of the ticker strip that each pass has to make.
#include "floor_report.h"

#include "support/program_runner.h"
#include "support/temporary_directory.h"

#include "display/display_layout.h"
#include "platform/framebuffer.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>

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

// Each timed pass is one iteration, counted at the end of the pass; start-up and
// shutdown lie outside the timing.
void BM_MainLoopPass(benchmark::State& state)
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
    scripted::onPassEnd([&state, &done](int pass) {
        if (pass >= WarmUpPasses && !state.KeepRunning()) {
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
TAPIX_BENCHMARK(BM_MainLoopPass);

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

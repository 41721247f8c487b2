// SPDX-License-Identifier: GPL-2.0-or-later
// Runs every benchmark and ends with status 1 when one misses its budget.
#include "floor_report.h"

#include <benchmark/benchmark.h>

namespace {

// One pass may cost a few strip copies; a presentation at factor 2 and above twice writing
// the bytes it writes.
constexpr double MainLoopPassBudget = 3.0;
constexpr double PresentationBudget = 2.0;
// A ticker pass presented at factor 8 into a window surface against the least it must do:
// move the strip and write the window pixels that change. The surface's presenter writes
// each changed row from its first to its last changed column, about ten times the pixels
// that change; the X server's presentation moves the rest on its side instead.
constexpr double TickerPassBudget = 16.0;
// Redrawing the screen view writes each of its pixels once, in rows of a cell row at a time.
constexpr double ScreenViewBudget = 4.0;
// A dithered conversion may cost three conversions without dithering.
constexpr double DitherBudget = 3.0;

}  // namespace

int main(int argc, char* argv[])
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 2;
    }
    FloorReporter reporter({
        {"BM_MainLoopPass", MainLoopPassBudget},
        {"BM_PresentFullFrame/x2", PresentationBudget},
        {"BM_PresentFullFrame/x4", PresentationBudget},
        {"BM_PresentFullFrame/x8", PresentationBudget},
        {"BM_PresentTickerStrip/x2", PresentationBudget},
        {"BM_PresentTickerStrip/x4", PresentationBudget},
        {"BM_PresentTickerStrip/x8", PresentationBudget},
        {"BM_TickerPass/x8", TickerPassBudget},
        {"BM_RedrawScreenViewColour", ScreenViewBudget},
        {"BM_ConvertPicture/ordered", DitherBudget, "nodither"},
        {"BM_ConvertPicture/diffusion", DitherBudget, "nodither"},
    });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return reporter.budgetsMet() ? 0 : 1;
}

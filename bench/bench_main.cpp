// SPDX-License-Identifier: GPL-2.0-or-later
// Runs every benchmark and ends with status 1 when one misses its budget.
#include "floor_report.h"

#include <benchmark/benchmark.h>

namespace {

// One pass may cost a few strip copies; a presentation at factor 2 and above, and a
// ticker pass presented at factor 8 where its pixels outweigh the rest, twice writing the
// bytes they write.
constexpr double MainLoopPassBudget = 3.0;
constexpr double PresentationBudget = 2.0;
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
        {"BM_TickerPass/x8", PresentationBudget},
        {"BM_ConvertPicture/ordered", DitherBudget, "nodither"},
        {"BM_ConvertPicture/diffusion", DitherBudget, "nodither"},
    });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return reporter.budgetsMet() ? 0 : 1;
}

// Runs every benchmark and ends with status 1 when one misses its budget.
#include "floor_report.h"

#include <benchmark/benchmark.h>

namespace {

// One pass may cost a few strip copies, a presented frame a few plain copies of its bytes.
constexpr double MainLoopPassBudget = 3.0;
constexpr double FullFrameBudget = 4.0;

}  // namespace

int main(int argc, char* argv[])
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 2;
    }
    FloorReporter reporter({
        {"BM_MainLoopPass", MainLoopPassBudget},
        {"BM_PresentFullFrame", FullFrameBudget},
    });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return reporter.budgetsMet() ? 0 : 1;
}

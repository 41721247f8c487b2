// SPDX-License-Identifier: GPL-2.0-or-later
// The console report with, at its end, each benchmark's time as a ratio to its floor
// (the benchmark named NAME_Floor_WHAT) and whether it meets its budget.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

// The statistic the ratios use: a busy machine only ever adds time.
inline constexpr const char* FastestStatistic = "min";
double fastestRepetition(const std::vector<double>& times);

// A benchmark registered with the fastest of its repetitions among its statistics.
#define TAPIX_BENCHMARK(function) \
    BENCHMARK(function)->ComputeStatistics(FastestStatistic, fastestRepetition)

// A benchmark that must stay within `ratio` times its floor (the one named, when it has
// several).
struct FloorBudget {
    const char* benchmark;
    double ratio;
    const char* floor = nullptr;
};

class FloorReporter : public benchmark::ConsoleReporter {
public:
    // Colours only on a terminal.
    explicit FloorReporter(std::vector<FloorBudget> budgets);

    void ReportRuns(const std::vector<Run>& runs) override;
    void Finalize() override;

    // False when a budget was missed or a benchmark failed.
    bool budgetsMet() const { return budgetsMet_; }

private:
    // Seconds of real time per iteration: the fastest repetition's statistic, or the
    // fastest single run's when there are no repetitions.
    struct Timing {
        double fastest = 0;
        bool fromStatistic = false;
        bool timed = false;  // a run seen
    };

    std::vector<FloorBudget> budgets_;
    std::map<std::string, Timing> timings_;
    std::vector<std::string> failed_;
    bool budgetsMet_ = true;
};

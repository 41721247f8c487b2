// SPDX-License-Identifier: GPL-2.0-or-later
// Pairs each benchmark with its floor and prints the ratios after the usual table.
#include "floor_report.h"

#include <algorithm>
#include <cstdio>
#include <ostream>
#include <string_view>
#include <utility>

#include <unistd.h>

namespace {

// Collects one time per benchmark name while the runs are reported, then prints after the table
// how many times slower each benchmark is than its floor. ReportRuns fills the timings and the
// list of failures, and Finalize pairs them by name and checks the budgets. The verdict read
// through budgetsMet is therefore complete only after Finalize.
constexpr std::string_view FloorMarker = "_Floor_";

}  // namespace

double fastestRepetition(const std::vector<double>& times)
{
    // An empty list has no smallest element to dereference, so it gives 0.
    return times.empty() ? 0.0 : *std::min_element(times.begin(), times.end());
}

FloorReporter::FloorReporter(std::vector<FloorBudget> budgets)
    : ConsoleReporter(isatty(STDOUT_FILENO) != 0 ? OO_ColorTabular : OO_Tabular),
      budgets_(std::move(budgets))
{
}

void FloorReporter::ReportRuns(const std::vector<Run>& runs)
{
    for (const Run& run : runs) {
        const std::string& name = run.run_name.function_name;
        // A failed run is kept out of the timings, so its time can't enter a ratio.
        if (run.error_occurred) {
            failed_.push_back(name + ": " + run.error_message);
            continue;
        }
        const bool aggregate = run.run_type == Run::RT_Aggregate;
        const bool statistic = aggregate && run.aggregate_name == FastestStatistic;
        if (aggregate && !statistic) {
            continue;
        }
        // The adjusted time is per iteration in the run's own unit; dividing makes runs of
        // different units comparable, as 250 ns / 1e9 = 2.5e-7 s.
        const double seconds =
            run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
        Timing& timing = timings_[name];
        // The statistic overrides single runs whichever is reported first: once it is in, later
        // runs leave it alone.
        if (statistic) {
            timing.fastest = seconds;
            timing.fromStatistic = true;
        } else if (!timing.fromStatistic) {
            timing.fastest = timing.timed ? std::min(timing.fastest, seconds) : seconds;
        }
        timing.timed = true;
    }
    ConsoleReporter::ReportRuns(runs);
}

void FloorReporter::Finalize()
{
    std::ostream& out = GetOutputStream();
    out << "\nRatio to floor (real time, the fastest repetition of each)\n";
    // By name, as the map keeps them: the runs come in random order when interleaved.
    for (const auto& [name, timing] : timings_) {
        // NAME_Floor_WHAT, or NAME_Floor_WHAT/CASE for NAME/CASE.
        const std::size_t marker = name.find(FloorMarker);
        if (marker == std::string::npos) {
            continue;
        }
        // Without a case the search gives npos, and the clamp to the name's length makes the case
        // an empty string. BM_TickerPass_Floor_move+memset/x2 gives BM_TickerPass/x2 and the floor
        // move+memset.
        const std::size_t caseStart = std::min(name.find('/', marker), name.size());
        const std::string measured = name.substr(0, marker) + name.substr(caseStart);
        const auto found = timings_.find(measured);
        if (found == timings_.end()) {
            continue;
        }
        const double ratio = found->second.fastest / timing.fastest;
        const std::string floor =
            name.substr(marker + FloorMarker.size(), caseStart - marker - FloorMarker.size());
        char line[160];
        std::snprintf(line, sizeof line, "  %-28s %7.2fx %-8s", measured.c_str(), ratio,
                      floor.c_str());
        out << line;
        // The first match wins, so a budget naming its floor must stand before one for the same
        // benchmark that takes any floor.
        const auto budget =
            std::find_if(budgets_.begin(), budgets_.end(), [&](const FloorBudget& b) {
                return measured == b.benchmark && (b.floor == nullptr || floor == b.floor);
            });
        if (budget != budgets_.end()) {
            const bool met = ratio <= budget->ratio;
            // Once false it stays false, whatever later budgets give.
            budgetsMet_ = budgetsMet_ && met;
            std::snprintf(line, sizeof line, " budget %.0fx: %s", budget->ratio,
                          met ? "met" : "MISSED");
            out << line;
        }
        out << '\n';
    }
    for (const std::string& failure : failed_) {
        budgetsMet_ = false;
        out << "  FAILED " << failure << '\n';
    }
    ConsoleReporter::Finalize();
}

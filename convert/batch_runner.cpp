// SPDX-License-Identifier: GPL-2.0-or-later
// Workers take the next input from a shared counter; the results are reported in input
// order once all are done, the progress line as they finish.
#include "convert/batch_runner.h"

#include "convert/conversion.h"
#include "platform/files.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// Converts a list of inputs with a pool of threads and reports the results in a fixed order.
// runBatch first marks inputs whose output name is already taken, then its workers draw indices
// from an atomic counter and put each result in the slot of its input. Printing of results waits
// until every worker has joined. The output kind must be set before the call, since it is
// dereferenced without a test.
constexpr const char* Program = "tapix-convert";

// A job count of 0 stands for one per core. The core count may be reported as 0, hence the floor
// of 1. There are no more workers than inputs: 8 jobs for 3 inputs give 3.
int workerCount(const ConvertOptions& options, std::size_t inputs)
{
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const auto wanted =
        static_cast<std::size_t>(options.jobs > 0 ? static_cast<unsigned>(options.jobs) : cores);
    return static_cast<int>(std::min(wanted, inputs));
}

}  // namespace

// The clash check and the workers both build names here, so they agree on what would collide.
std::string batchOutputName(const std::string& folder, const std::string& input, OutputKind kind)
{
    return folder + "/" + fileStem(input) + "." + outputWordOf(kind);
}

int runBatch(const ConvertOptions& options)
{
    const std::vector<std::string>& inputs = options.inputs;
    // Sized before the threads start, so each worker writes its own element without a lock and
    // nothing moves.
    std::vector<ConversionOutcome> outcomes(inputs.size());
    // Two inputs of one name would write one output: the later ones fail before any work.
    std::map<std::string, std::string> firstOfName;
    // Filled before the threads start and only read by them; its packed bits would not stand
    // concurrent writes.
    std::vector<bool> clash(inputs.size(), false);
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        const std::string output = batchOutputName(options.outDir, inputs[i], *options.to);
        // emplace leaves an existing entry alone, so `place` names the first input that claimed
        // the output.
        const auto [place, fresh] = firstOfName.emplace(output, inputs[i]);
        if (!fresh) {
            clash[i] = true;
            outcomes[i] = {false,
                           inputs[i],
                           "its output " + output + " is also that of '" + place->second + "'",
                           {},
                           {}};
        }
    }

    const bool terminal = standardErrorIsTerminal();
    std::atomic<std::size_t> next{0};
    std::atomic<std::size_t> done{0};
    std::mutex progress;
    const auto work = [&] {
        // The fetch and increment are one atomic step, so no index is handed out twice.
        for (std::size_t i = next++; i < inputs.size(); i = next++) {
            if (!clash[i]) {
                ConvertOptions one = options;
                one.input = inputs[i];
                one.output = batchOutputName(options.outDir, inputs[i], *options.to);
                outcomes[i] = convertOne(one);
            }
            // Clashing inputs count too, so the progress reaches the total.
            const std::size_t finished = ++done;
            if (terminal) {
                const std::lock_guard lock(progress);
                std::fprintf(stderr, "\r%s: %zu of %zu", Program, finished, inputs.size());
                std::fflush(stderr);
            }
        }
    };
    std::vector<std::thread> workers;
    // Starts at 1 because the calling thread does a worker's share itself.
    for (int w = 1; w < workerCount(options, inputs.size()); ++w)
        workers.emplace_back(work);
    work();
    // The joins also make the workers' outcomes visible to the loop below.
    for (std::thread& worker : workers)
        worker.join();
    if (terminal)
        std::fprintf(stderr, "\r\033[K");

    std::size_t failed = 0;
    for (std::size_t i = 0; i < outcomes.size(); ++i) {
        const ConversionOutcome& outcome = outcomes[i];
        // A failed write can carry a warning as well, so this comes before the test of `ok`. The
        // input's name is used because a success leaves `file` empty.
        if (!outcome.warning.empty())
            std::fprintf(stderr, "%s: '%s': warning: %s\n", Program, inputs[i].c_str(),
                         outcome.warning.c_str());
        if (outcome.ok) {
            if (!outcome.note.empty())
                std::printf("%s\n", outcome.note.c_str());
            continue;
        }
        ++failed;
        std::fprintf(stderr, "%s: '%s': %s\n", Program, outcome.file.c_str(),
                     outcome.reason.c_str());
    }
    std::printf("%s: %zu converted, %zu failed\n", Program, inputs.size() - failed, failed);
    return failed == 0 ? 0 : 1;
}

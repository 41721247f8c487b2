// SPDX-License-Identifier: GPL-2.0-or-later
// tapix-convert: screens, pictures, snapshots and tapes in; screens, pictures, tapes and
// source code out.
#include "convert/batch_runner.h"
#include "convert/conversion.h"
#include "convert/convert_options.h"
#include "platform/signals.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#ifndef TAPIX_VERSION
#define TAPIX_VERSION "unknown"
#endif

namespace {

constexpr int ExitFailure = 1;
constexpr int ExitUsage = 2;
constexpr const char* Program = "tapix-convert";

int usageError(const std::string& what)
{
    std::fprintf(stderr, "%s: %s (see %s --help)\n", Program, what.c_str(), Program);
    return ExitUsage;
}

int convert(const ConvertOptions& options)
{
    if (!options.outDir.empty())
        return runBatch(options);
    const ConversionOutcome outcome = convertOne(options);
    if (!outcome.warning.empty())
        std::fprintf(stderr, "%s: '%s': warning: %s\n", Program,
                     options.input == "-" ? "standard input" : options.input.c_str(),
                     outcome.warning.c_str());
    if (!outcome.ok) {
        std::fprintf(stderr, "%s: '%s': %s\n", Program, outcome.file.c_str(), outcome.reason.c_str());
        return ExitFailure;
    }
    if (!outcome.note.empty())
        std::fprintf(options.output == "-" ? stderr : stdout, "%s\n", outcome.note.c_str());
    return EXIT_SUCCESS;
}

}  // namespace

int main(int argc, char* argv[])
{
    // A closed output pipe or the file size limit is a write error like any other.
    ignoreWriteSignals();
    const ConvertCommandLine line = readConvertCommandLine(argc, argv);
    switch (line.request) {
    case ConvertRequest::Help: std::fputs(convertHelpText().c_str(), stdout); return EXIT_SUCCESS;
    case ConvertRequest::Version: std::printf("%s %s\n", Program, TAPIX_VERSION); return EXIT_SUCCESS;
    case ConvertRequest::Mistake: return usageError(line.mistake);
    case ConvertRequest::Run: break;
    }
    return convert(line.options);
}

// SPDX-License-Identifier: GPL-2.0-or-later
// tapix-convert: screens, pictures, snapshots and tapes in; screens, pictures, tapes and
// source code out.
#include "convert/batch_runner.h"
#include "convert/conversion.h"
#include "convert/convert_options.h"
#include "platform/signals.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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
        std::fprintf(stderr, "%s: '%s': %s\n", Program, outcome.file.c_str(),
                     outcome.reason.c_str());
        return ExitFailure;
    }
    if (!outcome.note.empty())
        std::fprintf(options.output == "-" ? stderr : stdout, "%s\n", outcome.note.c_str());
    return EXIT_SUCCESS;
}

constexpr const char* LicenceText =
    "Copyright (C) 2026 Kulem\n"
    "License GPLv2+: GNU GPL version 2 or later <https://gnu.org/licenses/gpl.html>.\n"
    "This is free software: you are free to change and redistribute it.\n"
    "There is NO WARRANTY, to the extent permitted by law.\n";

// The status of --help or --version: a text that could not be written all is a failure,
// with its reason, as GNU programs report it.
int answered(bool written)
{
    if (std::fflush(stdout) != 0 || !written) {
        std::fprintf(stderr, "%s: write error: %s\n", Program, std::strerror(errno));
        return ExitFailure;
    }
    return EXIT_SUCCESS;
}

}  // namespace

int main(int argc, char* argv[])
{
    // A closed output pipe or the file size limit is a write error like any other.
    ignoreWriteSignals();
    endOnCutShortInput(Program);
    const ConvertCommandLine line = readConvertCommandLine(argc, argv);
    switch (line.request) {
    case ConvertRequest::Help: return answered(std::fputs(convertHelpText().c_str(), stdout) >= 0);
    case ConvertRequest::Version:
        return answered(std::printf("%s %s\n%s", Program, TAPIX_VERSION, LicenceText) >= 0);
    case ConvertRequest::Mistake: return usageError(line.mistake);
    case ConvertRequest::Run: break;
    }
    return convert(line.options);
}

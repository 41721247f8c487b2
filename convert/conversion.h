// SPDX-License-Identifier: GPL-2.0-or-later
// One conversion from INPUT to OUTPUT as the options ask; the program and the batch
// runner both make them.
#pragma once

#include "convert/convert_options.h"

#include <string>

struct ConversionOutcome {
    bool ok = false;
    std::string file;     // on failure: the file it is about
    std::string reason;   // on failure: why
    std::string note;     // on success: a line to show, or empty
    std::string warning;  // on success: what was not quite right with the input, or empty
};

// Reads, converts and writes; safe to run on several threads at once.
ConversionOutcome convertOne(const ConvertOptions& options);

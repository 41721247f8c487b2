// SPDX-License-Identifier: GPL-2.0-or-later
// Many inputs at once: each to the output folder under its own name, on every core.
#pragma once

#include "convert/convert_options.h"

#include <string>

// The output a batch writes for one input: the folder, its base name, the kind's extension.
std::string batchOutputName(const std::string& folder, const std::string& input, OutputKind kind);

// Converts options.inputs in parallel. On a terminal a progress line on standard error;
// one line there for each failure, naming the file and why; a summary line on standard
// output. 0 when all were written, 1 when any failed (the others are written all the same).
int runBatch(const ConvertOptions& options);

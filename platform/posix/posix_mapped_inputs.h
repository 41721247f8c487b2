// SPDX-License-Identifier: GPL-2.0-or-later
// The input files mapped into memory and alive, so that only their pages are ever given
// back (releaseInputPages): those of a buffer of the program's own would read as zeros.
#pragma once

#include <cstdint>
#include <span>

void addMappedInput(std::span<const std::uint8_t> mapped);
void removeMappedInput(const std::uint8_t* start);

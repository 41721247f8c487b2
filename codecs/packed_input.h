// SPDX-License-Identifier: GPL-2.0-or-later
// Snapshots and tapes packed with bzip2, unpacked before libspectrum reads them: the
// library's own unpacking never returns on a stream that is cut short.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// The bytes libspectrum should read: `bytes` itself, or a whole bzip2 stream unpacked
// into `storage`. False, with the reason, for a stream that is damaged, cut short or
// unpacks to more than the input limit.
bool unpackedForLibrary(std::span<const std::uint8_t> bytes, std::vector<std::uint8_t>& storage,
                        std::span<const std::uint8_t>& unpacked, std::string& reason);

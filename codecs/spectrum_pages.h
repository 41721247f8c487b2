// SPDX-License-Identifier: GPL-2.0-or-later
// The Spectrum's RAM as snapshots hold it, in 16K pages numbered as the 128K models page
// them: page 5 is mapped at 16384 in every model, and the 128K models' second screen is
// page 7, which the video shows while bit 3 of the paging port is set.
#pragma once

#include <cstddef>
#include <string>

inline constexpr std::size_t PageBytes = 16384;
inline constexpr int ScreenPage = 5;
inline constexpr int ShadowScreenPage = 7;

// Why memory packed in a snapshot is refused: "its page 5 unpacks to 100 of 16384 bytes".
inline std::string unpacksShort(const std::string& what, std::size_t length, std::size_t whole)
{
    return "its " + what + " unpacks to " + std::to_string(length) + " of " +
        std::to_string(whole) + " bytes";
}

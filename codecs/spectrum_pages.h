// SPDX-License-Identifier: GPL-2.0-or-later
// The Spectrum's RAM as snapshots hold it, in 16K pages numbered as the 128K models page
// them: page 5 is mapped at 16384 in every model, and the 128K models' second screen is
// page 7, which the video shows while bit 3 of the paging port is set.
#pragma once

#include <cstddef>

inline constexpr std::size_t PageBytes = 16384;
inline constexpr int ScreenPage = 5;
inline constexpr int ShadowScreenPage = 7;

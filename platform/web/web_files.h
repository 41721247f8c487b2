// SPDX-License-Identifier: GPL-2.0-or-later
// The default ticker text built into the page: the program's own source, as the desktop
// program shows it when started in app/.
#pragma once

#include <string_view>

extern const char* const WebDefaultTickerName;
extern const std::string_view WebDefaultTickerText;

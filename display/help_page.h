// SPDX-License-Identifier: GPL-2.0-or-later
// The help page over the screen view: every key, tool and mouse action.
#pragma once

#include <span>
#include <string_view>

// The page's lines, top first.
std::span<const std::string_view> helpPageLines();
// Draws the page over the whole screen view; redrawing the view removes it.
void drawHelpPage();

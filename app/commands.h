// SPDX-License-Identifier: GPL-2.0-or-later
// The editor's commands as tools, and the table that reaches them.
#pragma once

#include "app/tool.h"

#include <span>

// Every entry in the order they are tried.
std::span<const ToolEntry> toolTable();

// The tool the left button uses on the screen view at start: selecting the cell.
extern const Tool SelectTool;
struct ToolTarget;
// What the drawing tools work on: the session's image, history and selected cell.
ToolTarget toolTarget(Session& session);
// Draws the selected cell in both views with its frame.
void refreshSelectedCell(const Session& session);

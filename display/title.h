// SPDX-License-Identifier: GPL-2.0-or-later
// The program's one built-in text: the title line, and the ticker's text when no file
// can be read.
#pragma once

extern const char titleText[];

// SPDX-License-Identifier: GPL-2.0-or-later
// UTF-8 inside the program, UTF-16 at the Windows API.
#pragma once

#include <string>

std::wstring wideFromUtf8(const std::string& text);
std::string utf8FromWide(const wchar_t* text);

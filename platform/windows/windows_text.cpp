// SPDX-License-Identifier: GPL-2.0-or-later
// Conversions between the program's UTF-8 and the UTF-16 of the Windows API.
#include "platform/windows/windows_text.h"

#include <windows.h>

std::wstring wideFromUtf8(const std::string& text)
{
    // MultiByteToWideChar rejects a source length of zero, so empty text never reaches it.
    if (text.empty()) {
        return {};
    }
    const int size = static_cast<int>(text.size());
    // Without a buffer the call only measures, in UTF-16 units.
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), length);
    return wide;
}

std::string utf8FromWide(const wchar_t* text)
{
    const int length = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    // The -1 makes the length count the terminating zero: 1 means empty text, 0 a failed
    // conversion.
    if (length <= 1) {
        return {};
    }
    std::string narrow(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, narrow.data(), length, nullptr, nullptr);
    // Drops that zero: "ab" measures 3 and leaves 2.
    narrow.pop_back();
    return narrow;
}

// SPDX-License-Identifier: GPL-2.0-or-later
// File names as message lines may show them.
#include "platform/files.h"

#include <cstdint>
#include <cstdio>

namespace {

// Copies a file name for display: each well-formed UTF-8 sequence of a printable character passes
// unchanged, and a byte that begins none becomes \xNN in hexadecimal. One function measures the
// sequence at a position, with 0 as its refusal; the other decides what to write and how far to
// move on. A backslash in the name is refused too and comes out as \x5C, so an escape cannot be
// mistaken for the name's own text.
constexpr unsigned char Delete = 0x7F;

// The length of the UTF-8 sequence of a printable character that starts at `at`; 0 for
// an invalid sequence or a control character (C0, DEL, C1).
std::size_t printableSequence(const std::string& text, std::size_t at)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) {
        return lead >= 0x20 && lead != Delete && lead != '\\' ? 1 : 0;
    }
    std::size_t length = 0;
    std::uint32_t code = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
    } else {
        return 0;
    }
    if (at + length > text.size()) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xC0) != 0x80) {
            return 0;
        }
        code = (code << 6) | (next & 0x3F);
    }
    constexpr std::uint32_t Smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    // The table is indexed by length: E0 80 AF decodes to 0x2F, below the 0x800 that three bytes
    // must reach, so it is refused.
    const bool overlong = code < Smallest[length];
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    const bool control = code >= 0x80 && code <= 0x9F;
    return overlong || surrogate || control || code > 0x10FFFF ? 0 : length;
}

}  // namespace

std::string printableFileName(const std::string& name)
{
    std::string shown;
    for (std::size_t at = 0; at < name.size();) {
        const std::size_t length = printableSequence(name, at);
        if (length > 0) {
            shown.append(name, at, length);
            at += length;
            continue;
        }
        char escape[5];
        std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<unsigned char>(name[at]));
        shown += escape;
        // Only the refused byte is passed over, so a good character right behind it survives: C3
        // 41 is shown as \xC3A.
        ++at;
    }
    return shown;
}

// SPDX-License-Identifier: GPL-2.0-or-later
// The brush: ink, paper, bright and flash, each a value or kept, as painted on cells and
// given by every drawing tool to the cells whose pixels it changes.
#pragma once

#include <cstdint>
#include <optional>

struct Brush {
    std::optional<int> ink;    // Spectrum colour 0..7
    std::optional<int> paper;  // Spectrum colour 0..7
    std::optional<bool> bright;
    std::optional<bool> flash;

    // Every field kept: the brush changes no attribute.
    bool keepsAll() const { return !ink && !paper && !bright && !flash; }
    // The attribute with the fields that are not kept replaced.
    std::uint8_t appliedTo(std::uint8_t attribute) const;
    // All four fields taken from an attribute.
    static Brush of(std::uint8_t attribute);

    bool operator==(const Brush&) const = default;
};

// The next state of a field that cycles on, off, keep.
std::optional<bool> nextSwitch(std::optional<bool> field);

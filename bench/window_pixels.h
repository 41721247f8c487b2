// SPDX-License-Identifier: GPL-2.0-or-later
// The pixels of a window at a whole factor, starting on a cache line as a window
// surface's do: copies between buffers aligned differently can take several times as long.
#pragma once

#include "platform/framebuffer.h"
#include "platform/presentation.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class WindowPixels {
public:
    explicit WindowPixels(int factor)
        : width_(ScreenWidth * factor), height_(ScreenHeight * factor),
          storage_(static_cast<std::size_t>(width_) * height_ +
                   CacheLineSize / sizeof(std::uint32_t))
    {
        void* start = storage_.data();
        std::size_t space = storage_.size() * sizeof(std::uint32_t);
        start = std::align(CacheLineSize,
                           static_cast<std::size_t>(width_) * height_ * sizeof(std::uint32_t),
                           start, space);
        pixels_ = static_cast<std::uint32_t*>(start);
    }

    std::uint32_t* data() { return pixels_; }
    std::size_t rowBytes() const
    {
        return static_cast<std::size_t>(width_) * sizeof(std::uint32_t);
    }
    Destination destination() { return {pixels_, width_, height_, static_cast<int>(rowBytes())}; }

private:
    static constexpr std::size_t CacheLineSize = 64;

    int width_;
    int height_;
    std::vector<std::uint32_t> storage_;
    std::uint32_t* pixels_ = nullptr;
};

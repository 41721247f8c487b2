// SPDX-License-Identifier: GPL-2.0-or-later
// The software framebuffer and every graphics operation that draws on it.
#include "platform/framebuffer.h"

#include "platform/byte_runs.h"
#include "platform/graphics_surface.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int ColourMask = PaletteSize - 1;
constexpr int DefaultColour = 15;
// Rows of 640 bytes from a line-aligned start all begin on a cache line.
constexpr std::size_t CacheLineSize = 64;

// The getImage buffer: width and height, then one byte per pixel, row by row. The
// pixels begin a cache line after the start, so an image in a line-aligned buffer has
// its rows aligned as the framebuffer's are, and copies between them run at full speed.
struct ImageHeader {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};
constexpr std::size_t ImageHeaderSize = CacheLineSize;
static_assert(sizeof(ImageHeader) <= ImageHeaderSize);

// A rectangle with both corners included, x1 <= x2 and y1 <= y2; 64 bits so that widths
// and far corners of any int arguments never overflow.
struct Span {
    std::int64_t x1 = 0;
    std::int64_t y1 = 0;
    std::int64_t x2 = 0;
    std::int64_t y2 = 0;

    std::int64_t width() const { return x2 - x1 + 1; }
    std::int64_t height() const { return y2 - y1 + 1; }
};

Span ordered(int x1, int y1, int x2, int y2)
{
    return {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

// Cuts the rectangle to the screen; false when nothing of it is left.
bool clipToScreen(Span& span)
{
    span.x1 = std::max<std::int64_t>(span.x1, 0);
    span.y1 = std::max<std::int64_t>(span.y1, 0);
    span.x2 = std::min<std::int64_t>(span.x2, ScreenWidth - 1);
    span.y2 = std::min<std::int64_t>(span.y2, ScreenHeight - 1);
    return span.x1 <= span.x2 && span.y1 <= span.y2;
}

// A coordinate already clipped to the screen as an index; on 32-bit systems (the web page)
// an index is narrower than a coordinate.
std::size_t at(std::int64_t coordinate)
{
    return static_cast<std::size_t>(coordinate);
}

void fillSpan(Span span)
{
    if (!clipToScreen(span)) {
        return;
    }
    Framebuffer& fb = framebuffer();
    const auto colour = static_cast<std::uint8_t>(fb.colour);
    const auto width = static_cast<std::size_t>(span.width());
    for (auto y = span.y1; y <= span.y2; ++y) {
        std::memset(&fb.pixels[at(y)][at(span.x1)], colour, width);
        fb.dirtyRows[at(y)] = true;
    }
}

bool onScreen(std::int64_t x, std::int64_t y)
{
    return x >= 0 && x < ScreenWidth && y >= 0 && y < ScreenHeight;
}

void plot(int x, int y)
{
    Framebuffer& fb = framebuffer();
    fb.pixels[y][x] = static_cast<std::uint8_t>(fb.colour);
    fb.dirtyRows[y] = true;
}

// The first and last step i (0..length) for which start + direction * i lies in 0..limit-1.
bool visibleSteps(std::int64_t start, int direction, std::int64_t length, int limit,
                  std::int64_t& first, std::int64_t& last)
{
    if (direction > 0) {
        first = std::max<std::int64_t>(0, -start);
        last = std::min<std::int64_t>(length, limit - 1 - start);
    } else {
        first = std::max<std::int64_t>(0, start - (limit - 1));
        last = std::min<std::int64_t>(length, start);
    }
    return first <= last;
}

// The minor-axis offset at a step: step * minor / major rounded to the nearest, halves up.
std::int64_t minorOffset(std::int64_t step, std::int64_t minor, std::int64_t major)
{
    if (major == 0) {
        return 0;
    }
    // Unsigned: for every step that can reach the screen the product stays below 2^64.
    const auto product = static_cast<std::uint64_t>(step) * static_cast<std::uint64_t>(minor);
    const auto half = static_cast<std::uint64_t>(major / 2);
    return static_cast<std::int64_t>((product + half) / static_cast<std::uint64_t>(major));
}

// Bresenham's line: one pixel per step along the longer axis, the other axis rounded to the
// nearest pixel. The minor coordinate is worked out per step rather than carried along, so
// that only the steps that land on the screen are visited however far off the ends lie.
void drawLine(int fromX, int fromY, int toX, int toY)
{
    const std::int64_t dx = std::llabs(static_cast<std::int64_t>(toX) - fromX);
    const std::int64_t dy = std::llabs(static_cast<std::int64_t>(toY) - fromY);
    const int sx = toX >= fromX ? 1 : -1;
    const int sy = toY >= fromY ? 1 : -1;
    const bool xMajor = dx >= dy;
    const std::int64_t major = xMajor ? dx : dy;
    const std::int64_t minor = xMajor ? dy : dx;
    const std::int64_t majorStart = xMajor ? fromX : fromY;
    const std::int64_t minorStart = xMajor ? fromY : fromX;
    const int majorStep = xMajor ? sx : sy;
    const int minorStep = xMajor ? sy : sx;

    std::int64_t first = 0;
    std::int64_t last = 0;
    if (!visibleSteps(majorStart, majorStep, major, xMajor ? ScreenWidth : ScreenHeight, first,
                      last)) {
        return;
    }
    for (std::int64_t i = first; i <= last; ++i) {
        const std::int64_t offset = minorOffset(i, minor, major);
        const std::int64_t a = majorStart + majorStep * i;
        const std::int64_t b = minorStart + minorStep * offset;
        const std::int64_t x = xMajor ? a : b;
        const std::int64_t y = xMajor ? b : a;
        if (onScreen(x, y)) {
            plot(static_cast<int>(x), static_cast<int>(y));
        }
    }
}

// Out of line: inlined, where the clipped width's bound is known, GCC copies with
// rep movs, which took twice as long as the C library's copy in the ticker's step.
[[gnu::noinline]] void copyRow(std::uint8_t* target, const std::uint8_t* source, std::size_t count)
{
    std::memcpy(target, source, count);
}

std::uint8_t combine(std::uint8_t under, std::uint8_t image, int action)
{
    switch (action) {
    case ImageOr: return under | image;
    case ImageAnd: return under & image;
    case ImageInverted: return static_cast<std::uint8_t>(~image & ColourMask);
    case ImageXor: return under ^ image;
    default: return image;
    }
}

alignas(CacheLineSize) Framebuffer theFramebuffer;

}  // namespace

Framebuffer& framebuffer()
{
    return theFramebuffer;
}

void framebufferSetMode(int mode)
{
    Framebuffer& fb = framebuffer();
    if (mode == VideoModeGraphics) {
        for (auto& row : fb.pixels) {
            row.fill(0);
        }
        fb.dirtyRows.fill(true);
        fb.colour = DefaultColour;
        fb.currentX = 0;
        fb.currentY = 0;
        fb.videoMode = VideoModeGraphics;
    } else if (mode == VideoModeStartup) {
        fb.videoMode = VideoModeStartup;
    }
}

void setColour(int colour)
{
    framebuffer().colour = colour & ColourMask;
}

static_assert(SpectrumLevelsBase == PaletteSize);

void setFramebufferColour(int index)
{
    framebuffer().colour = index & (FramebufferColours - 1);
}

int getColour()
{
    return framebuffer().colour;
}

void setPixel(int x, int y)
{
    if (onScreen(x, y)) {
        plot(x, y);
    }
}

void drawRectangle(int mode, int x1, int y1, int x2, int y2)
{
    const Span span = ordered(x1, y1, x2, y2);
    if (mode == RectangleFilled) {
        fillSpan(span);
    } else if (mode == RectangleOutline) {
        fillSpan({span.x1, span.y1, span.x2, span.y1});
        fillSpan({span.x1, span.y2, span.x2, span.y2});
        fillSpan({span.x1, span.y1, span.x1, span.y2});
        fillSpan({span.x2, span.y1, span.x2, span.y2});
    }
}

void moveTo(int x, int y)
{
    Framebuffer& fb = framebuffer();
    fb.currentX = x;
    fb.currentY = y;
}

void lineTo(int x, int y)
{
    Framebuffer& fb = framebuffer();
    drawLine(fb.currentX, fb.currentY, x, y);
    fb.currentX = x;
    fb.currentY = y;
}

std::size_t imageSize(int x1, int y1, int x2, int y2)
{
    const Span span = ordered(x1, y1, x2, y2);
    return ImageHeaderSize +
        static_cast<std::size_t>(span.width()) * static_cast<std::size_t>(span.height());
}

void getImage(int x1, int y1, int x2, int y2, void* buffer)
{
    const Span span = ordered(x1, y1, x2, y2);
    const ImageHeader header{static_cast<std::uint32_t>(span.width()),
                             static_cast<std::uint32_t>(span.height())};
    auto* bytes = static_cast<std::uint8_t*>(buffer);
    // The padding too, so that equal images give equal buffers.
    std::memset(bytes, 0, ImageHeaderSize);
    std::memcpy(bytes, &header, sizeof header);
    std::uint8_t* pixels = bytes + ImageHeaderSize;

    // Cleared only when part of it lies off the screen: the ticker takes its strip
    // every pass.
    Span visible = span;
    const bool anyVisible = clipToScreen(visible);
    if (!anyVisible || visible.width() != span.width() || visible.height() != span.height()) {
        std::memset(pixels, 0, std::size_t{header.width} * header.height);
    }
    if (!anyVisible) {
        return;
    }
    const Framebuffer& fb = framebuffer();
    const auto count = static_cast<std::size_t>(visible.width());
    // Bottom row first, so that a putImage that follows at once, top row first, finds
    // the rows copied last still in the cache.
    for (auto y = visible.y2; y >= visible.y1; --y) {
        std::uint8_t* row = pixels + static_cast<std::size_t>(y - span.y1) * header.width +
            static_cast<std::size_t>(visible.x1 - span.x1);
        copyRow(row, &fb.pixels[at(y)][at(visible.x1)], count);
    }
}

void putImage(int x, int y, const void* buffer, int action)
{
    if (action != ImageOr && action != ImageAnd && action != ImageInverted &&
        action != ImageReplace && action != ImageXor) {
        return;
    }
    const auto* bytes = static_cast<const std::uint8_t*>(buffer);
    ImageHeader header;
    std::memcpy(&header, bytes, sizeof header);
    const std::uint8_t* pixels = bytes + ImageHeaderSize;
    const Span span{x, y, x + std::int64_t{header.width} - 1, y + std::int64_t{header.height} - 1};
    Span visible = span;
    if (!clipToScreen(visible)) {
        return;
    }
    Framebuffer& fb = framebuffer();
    const auto count = static_cast<std::size_t>(visible.width());
    for (auto row = visible.y1; row <= visible.y2; ++row) {
        const std::uint8_t* source = pixels +
            static_cast<std::size_t>(row - span.y1) * header.width +
            static_cast<std::size_t>(visible.x1 - span.x1);
        std::uint8_t* target = &fb.pixels[at(row)][at(visible.x1)];
        if (action == ImageReplace) {
            // The ticker puts back 35 rows to change 7 of them.
            if (bytesEqual(target, source, count)) {
                continue;
            }
            copyRow(target, source, count);
        } else {
            for (std::size_t i = 0; i < count; ++i) {
                target[i] = combine(target[i], source[i], action);
            }
        }
        fb.dirtyRows[at(row)] = true;
    }
}

VideoConfig queryVideoConfig()
{
    if (framebuffer().videoMode == VideoModeGraphics) {
        return {ScreenWidth, ScreenHeight};
    }
    return {};
}

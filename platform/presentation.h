// SPDX-License-Identifier: GPL-2.0-or-later
// Turns the framebuffer into 32-bit pixels for a window of any size: the 640x480 picture
// scaled nearest-neighbour at 4:3, centred between black bars, with the mouse driver's
// pointer drawn over it. Free of any window system, so tests and benchmarks can use it.
#pragma once

#include "platform/framebuffer.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

// Where the picture lies in a destination of a given size.
struct PictureLayout {
    int destinationWidth = 0;
    int destinationHeight = 0;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// The largest 4:3 picture that fits the destination, centred.
PictureLayout pictureLayout(int destinationWidth, int destinationHeight);

struct ScreenPoint {
    int x = 0;
    int y = 0;
};

// The screen pixel shown at a destination point; points on the bars or beyond the
// destination give the nearest pixel on the picture's edge.
ScreenPoint screenPointAt(const PictureLayout& layout, int x, int y);

inline constexpr int PointerSize = 16;

// The mouse driver's pointer as it is to be drawn: its masks, hot spot and position in
// screen pixels. Each screen pixel under it becomes
// (pixel AND (screen bit ? 15 : 0)) XOR (cursor bit ? 15 : 0); bit 15 is the left column.
struct PointerOverlay {
    bool shown = false;
    int x = 0;
    int y = 0;
    int hotSpotX = 0;
    int hotSpotY = 0;
    std::array<std::uint16_t, PointerSize> screenMask{};
    std::array<std::uint16_t, PointerSize> cursorMask{};

    bool operator==(const PointerOverlay&) const = default;
};

class EmulatedMouseDriver;

// The pointer as the driver shows it now.
PointerOverlay pointerOverlayOf(const EmulatedMouseDriver& driver);

// Rows of 32-bit pixels, `pitch` bytes from the start of one row to the next.
struct Destination {
    std::uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int pitch = 0;
};

// Destination rows first .. first + count - 1.
struct RowSpan {
    int first = 0;
    int count = 0;
};

// One source row as a presentation wrote it: columns first .. last. Shifted when columns
// first .. last - 1 show what first + 1 .. last showed before, so that only column last is
// new (the running ticker): a window system can move the rest on its side.
struct RowChange {
    int row = 0;
    int first = 0;
    int last = 0;
    bool shifted = false;

    bool operator==(const RowChange&) const = default;
};

// What one presentation wrote: the columns x .. x + width - 1 of each row span (the
// columns of every changed row together), and each source row's own change when asked for
// (`Presenter::reportRowChanges`).
struct ChangedArea {
    int x = 0;
    int width = 0;
    std::vector<RowSpan> rows;
    std::vector<RowChange> rowChanges;
};

// The destination's colours, and for the smallest factors those of two source pixels at
// once (index: first | second << 5), so that a row is written in wide stores.
struct PresenterColours {
    std::array<std::uint32_t, FramebufferColours> single{};
    std::array<std::array<std::uint32_t, 2>, FramebufferColours * FramebufferColours> pair{};
    std::array<std::array<std::uint32_t, 4>, FramebufferColours * FramebufferColours> doubledPair{};
};

// Every framebuffer index as an opaque 0xAARRGGBB pixel.
std::array<std::uint32_t, FramebufferColours> paletteArgb8888();

// How whole factors are converted: code for any processor, or 32-byte stores on x86
// processors that have them (the default where they do).
enum class ConversionPath { Portable, Avx2 };

class Presenter {
public:
    Presenter();

    // False, leaving the conversion as it was, when this processor lacks the path.
    bool useConversion(ConversionPath path);

    // The 32 colours as pixel values of the destination's format; the next
    // presentation redraws everything.
    void setPalette(const std::array<std::uint32_t, FramebufferColours>& palette);
    // The next presentation redraws the whole destination, bars included.
    void invalidate();
    // From now on each presentation also lists the source rows it wrote, one by one.
    void reportRowChanges(bool report) { reportRowChanges_ = report; }
    // From now on, at factor 1, of a row that only moved one pixel left just the new
    // column is written: the caller moves the rest on its own side, and `catchUp` writes
    // it into the destination before the caller reads the destination there.
    void leaveShiftedRows(bool leave) { leaveShiftedRows_ = leave; }
    bool rowsBehind() const { return rowsBehind_; }
    // Writes every row left behind since the last catching up, whole.
    void catchUp(const Destination& destination);

    // Writes into the destination the pixels that changed since the last presentation:
    // of the source rows marked dirty, and of the rows under the pointer where it was and
    // where it is whenever it changed, only the columns whose colour differs from what is
    // shown. A destination of another size or place than the last one is redrawn whole.
    // Leaves the dirty marks alone.
    const ChangedArea& present(const Framebuffer& source, const PointerOverlay& pointer,
                               const Destination& destination);

    const PictureLayout& layout() const { return layout_; }

private:
    // Source rows drawn over by a pointer, first .. last inclusive; empty when last < first.
    struct SourceRows {
        int first = 0;
        int last = -1;
    };

    void relayout(const Destination& destination);
    void clearDestination(const Destination& destination) const;
    void presentRow(const Framebuffer& source, int sourceRow, const Destination& destination,
                    bool whole);
    void composePointer(int sourceRow);
    void noteChangedRows(int first, int count, int left, int right);
    static SourceRows pointerRows(const PointerOverlay& pointer);

    void makeColours();

    std::array<std::uint32_t, FramebufferColours> palette_{};
    PresenterColours colours_{};
    PictureLayout layout_{};
    Destination lastDestination_{};
    bool redrawAll_ = true;
    bool reportRowChanges_ = false;
    bool leaveShiftedRows_ = false;
    // Rows shown_ holds and the destination does not yet.
    std::array<bool, ScreenHeight> behind_{};
    bool rowsBehind_ = false;
    // The first picture column of each source column and the first picture row of each
    // source row, one entry more each, so that one's pixels end where the next one's begin.
    std::array<int, ScreenWidth + 1> columnStart_{};
    std::array<int, ScreenHeight + 1> rowStart_{};
    // The scale when it is a whole number, 0 otherwise.
    int wholeFactor_ = 0;
    // The conversion of a row into its rows at each whole factor, indexed by the factor.
    void (*const* wholeScalers_)(const PresenterColours&, const std::uint8_t*, int, std::uint32_t*,
                                 std::ptrdiff_t) = nullptr;
    // The same with stores that skip the caches, for presentations larger than they are.
    void (*const* streamScalers_)(const PresenterColours&, const std::uint8_t*, int, std::uint32_t*,
                                  std::ptrdiff_t) = nullptr;
    bool streaming_ = false;
    // The pointer as the destination shows it: the last presentation's, and this one's
    // from the moment it begins drawing rows.
    PointerOverlay shownPointer_{};
    SourceRows underPointer_{};
    std::array<bool, ScreenHeight> pending_{};
    // One source row with the pointer drawn over it.
    std::array<std::uint8_t, ScreenWidth> indexRow_{};
    // The palette indexes the destination shows, pointer included: a dirty row is written
    // only where it differs.
    std::array<std::array<std::uint8_t, ScreenWidth>, ScreenHeight> shown_{};
    // Picture columns written by this presentation, left .. right - 1.
    int changedLeft_ = 0;
    int changedRight_ = 0;
    ChangedArea changed_{};
};

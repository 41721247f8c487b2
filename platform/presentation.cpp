// SPDX-License-Identifier: GPL-2.0-or-later
// Conversion and scaling of the framebuffer into window pixels, with the pointer overlay.
#include "platform/presentation.h"

#include "platform/byte_runs.h"
#include "platform/mouse_driver_emulation.h"
#include "platform/processor_features.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>
#include <optional>
#include <utility>

// Wider stores where the processor has them.
#if TAPIX_X86_VECTORS
#include <immintrin.h>
#endif

namespace {

constexpr int ColourMask = FramebufferColours - 1;
// Presentations that write more than this go past the caches, whose lines are then better
// not read before they are written.
constexpr std::size_t LargestCachedPresentation = std::size_t{32} << 20;
constexpr std::uint32_t OpaqueAlpha = 0xFF000000;
constexpr int TopMaskBit = PointerSize - 1;
// Under the pointer a kept pixel keeps its whole index; a flipped one becomes the
// complement of its colour within the same 16.
constexpr std::uint8_t AllIndexBits = FramebufferColours - 1;
constexpr std::uint8_t AllPlanes = PaletteSize - 1;

// The pixel `rows` rows below `pixel`, rows being `pitch` bytes apart.
std::uint32_t* rowsBelow(std::uint32_t* pixel, std::ptrdiff_t pitch, int rows)
{
    return reinterpret_cast<std::uint32_t*>(reinterpret_cast<std::byte*>(pixel) + rows * pitch);
}

std::uint32_t* rowPointer(const Destination& destination, int row)
{
    return rowsBelow(destination.pixels, destination.pitch, row);
}

bool sameDestination(const Destination& a, const Destination& b)
{
    return a.pixels == b.pixels && a.width == b.width && a.height == b.height && a.pitch == b.pitch;
}

constexpr int PairShift = 5;

int pairIndex(const std::uint8_t* indexes)
{
    return (indexes[0] & ColourMask) | (indexes[1] & ColourMask) << PairShift;
}

// Source pixels 0 .. count - 1 of a row at a whole factor: each becomes Factor equal
// pixels. A constant count of stores per pixel, which the compiler turns into a few wide
// stores; at factors 1 and 2, where a pixel is narrower than a wide store, two pixels are
// looked up at once. So every factor costs what its pixels cost.
template <int Factor>
void scaleWhole(const PresenterColours& colours, const std::uint8_t* indexes, int count,
                std::uint32_t* out)
{
    int column = 0;
    if constexpr (Factor <= 2) {
        const auto& pairs = [&colours]() -> const auto&
        {
            if constexpr (Factor == 1) {
                return colours.pair;
            } else {
                return colours.doubledPair;
            }
        }
        ();
        constexpr std::size_t PairBytes = sizeof(pairs[0]);
        for (; column + 1 < count; column += 2) {
            std::memcpy(out, pairs[pairIndex(indexes + column)].data(), PairBytes);
            out += 2 * Factor;
        }
    }
    for (; column < count; ++column) {
        const std::uint32_t colour = colours.single[indexes[column] & ColourMask];
        for (int copy = 0; copy < Factor; ++copy) {
            out[copy] = colour;
        }
        out += Factor;
    }
}

// The Factor rows that source pixels 0 .. count - 1 of a row become, from `out` down.
template <int Factor>
void presentWhole(const PresenterColours& colours, const std::uint8_t* indexes, int count,
                  std::uint32_t* out, std::ptrdiff_t pitch)
{
    scaleWhole<Factor>(colours, indexes, count, out);
    const auto rowBytes = static_cast<std::size_t>(count) * Factor * sizeof(std::uint32_t);
    for (int row = 1; row < Factor; ++row) {
        std::memcpy(rowsBelow(out, pitch, row), out, rowBytes);
    }
}

#if TAPIX_X86_VECTORS
// Each lane from ifSet where the top bit of its lane in bitOnTop is set, else from ifClear.
__attribute__((target("avx2"), always_inline)) inline __m256i choose(__m256i ifClear, __m256i ifSet,
                                                                     __m256i bitOnTop)
{
    return _mm256_castps_si256(_mm256_blendv_ps(
        _mm256_castsi256_ps(ifClear), _mm256_castsi256_ps(ifSet), _mm256_castsi256_ps(bitOnTop)));
}

// The same with 32-byte stores, every row written from registers rather than copied from
// the first: eight source pixels are looked up at once (the palette's halves in two
// registers for each half of the 32 indexes, bit 3 and then bit 4 of each index choosing
// between them), and each store spreads them out
// with one permutation. Table lookups and 16-byte stores cost twice what the bytes do at
// factors 1 and 2.
template <int Factor, bool Stream = false>
__attribute__((target("avx2"))) void presentWholeAvx2(const PresenterColours& colours,
                                                      const std::uint8_t* indexes, int count,
                                                      std::uint32_t* out, std::ptrdiff_t pitch)
{
    constexpr std::uintptr_t StreamAlignment = 32;
    // Streaming stores need aligned addresses; rows that start elsewhere are stored as usual.
    const bool stream = Stream && reinterpret_cast<std::uintptr_t>(out) % StreamAlignment == 0 &&
        static_cast<std::uintptr_t>(pitch) % StreamAlignment == 0;
    constexpr int Lanes = 8;
    const auto* palette = reinterpret_cast<const __m256i*>(colours.single.data());
    const __m256i quarter0 = _mm256_loadu_si256(palette);
    const __m256i quarter1 = _mm256_loadu_si256(palette + 1);
    const __m256i quarter2 = _mm256_loadu_si256(palette + 2);
    const __m256i quarter3 = _mm256_loadu_si256(palette + 3);
    // Source pixel k of eight into 32-bit lane k, except at factor 2: there lanes 0..7
    // take pixels 0 1 4 5 2 3 6 7, so that doubling each lane within its half of the
    // register, which is cheaper than across it, gives the pixels in order.
    constexpr std::array<char, Lanes> Natural = {0, 1, 2, 3, 4, 5, 6, 7};
    constexpr std::array<char, Lanes> HalvesInterleaved = {0, 1, 4, 5, 2, 3, 6, 7};
    constexpr auto Source = Factor == 2 ? HalvesInterleaved : Natural;
    constexpr char Zero = -1;  // a shuffle index that gives a zero byte
    const __m256i order = _mm256_setr_epi8(
        Source[0], Zero, Zero, Zero, Source[1], Zero, Zero, Zero, Source[2], Zero, Zero, Zero,
        Source[3], Zero, Zero, Zero, Source[4], Zero, Zero, Zero, Source[5], Zero, Zero, Zero,
        Source[6], Zero, Zero, Zero, Source[7], Zero, Zero, Zero);
    int column = 0;
    for (; column + Lanes <= count; column += Lanes) {
        std::int64_t eight = 0;
        std::memcpy(&eight, indexes + column, sizeof eight);
        const __m256i index = _mm256_shuffle_epi8(_mm256_set1_epi64x(eight), order);
        const __m256i bit3 = _mm256_slli_epi32(index, 28);
        __m256i pixels = choose(_mm256_permutevar8x32_epi32(quarter0, index),
                                _mm256_permutevar8x32_epi32(quarter1, index), bit3);
        // The Spectrum's levels only where one of the eight uses them, which is rare.
        constexpr std::int64_t LevelsBits = 0x1010101010101010;
        if ((eight & LevelsBits) != 0) {
            const __m256i fromHigh = choose(_mm256_permutevar8x32_epi32(quarter2, index),
                                            _mm256_permutevar8x32_epi32(quarter3, index), bit3);
            pixels = choose(pixels, fromHigh, _mm256_slli_epi32(index, 27));
        }
        __m256i stores[Factor];
        if constexpr (Factor == 1) {
            stores[0] = pixels;
        } else if constexpr (Factor == 2) {
            stores[0] = _mm256_unpacklo_epi32(pixels, pixels);
            stores[1] = _mm256_unpackhi_epi32(pixels, pixels);
        } else {
            for (int store = 0; store < Factor; ++store) {
                // Lane j of this store shows source pixel (store * 8 + j) / Factor.
                const int first = store * Lanes;
                stores[store] = _mm256_permutevar8x32_epi32(
                    pixels,
                    _mm256_setr_epi32(first / Factor, (first + 1) / Factor, (first + 2) / Factor,
                                      (first + 3) / Factor, (first + 4) / Factor,
                                      (first + 5) / Factor, (first + 6) / Factor,
                                      (first + 7) / Factor));
            }
        }
        for (int row = 0; row < Factor; ++row) {
            auto* target = reinterpret_cast<__m256i*>(rowsBelow(out, pitch, row));
            for (int store = 0; store < Factor; ++store) {
                if (stream) {
                    _mm256_stream_si256(target + store, stores[store]);
                } else {
                    _mm256_storeu_si256(target + store, stores[store]);
                }
            }
        }
        out += Lanes * Factor;
    }
    presentWhole<Factor>(colours, indexes + column, count - column, out, pitch);
}
#endif

using WholeScaler = void (*)(const PresenterColours&, const std::uint8_t*, int, std::uint32_t*,
                             std::ptrdiff_t);

// Factors 1 .. 16, the widest desktops there are and then some.
constexpr int LargestFastFactor = 16;
using WholeScalerTable = std::array<WholeScaler, LargestFastFactor + 1>;

template <std::size_t... Factors>
constexpr WholeScalerTable portableScalers(std::index_sequence<Factors...>)
{
    return {nullptr, &presentWhole<static_cast<int>(Factors) + 1>...};
}

constexpr WholeScalerTable PortableScalers =
    portableScalers(std::make_index_sequence<LargestFastFactor>{});

#if TAPIX_X86_VECTORS
template <std::size_t... Factors>
constexpr WholeScalerTable avx2Scalers(std::index_sequence<Factors...>)
{
    return {nullptr, &presentWholeAvx2<static_cast<int>(Factors) + 1>...};
}

constexpr WholeScalerTable Avx2Scalers = avx2Scalers(std::make_index_sequence<LargestFastFactor>{});

template <std::size_t... Factors>
constexpr WholeScalerTable avx2StreamScalers(std::index_sequence<Factors...>)
{
    return {nullptr, &presentWholeAvx2<static_cast<int>(Factors) + 1, true>...};
}

// For presentations larger than the caches: stores that do not read each line first, as
// the C library's memset makes for such sizes.
constexpr WholeScalerTable Avx2StreamScalers =
    avx2StreamScalers(std::make_index_sequence<LargestFastFactor>{});
#endif

const WholeScalerTable* streamScalersFor(ConversionPath path)
{
#if TAPIX_X86_VECTORS
    if (path == ConversionPath::Avx2) {
        return &Avx2StreamScalers;
    }
#endif
    static_cast<void>(path);
    return nullptr;
}

const WholeScalerTable* scalersFor(ConversionPath path)
{
    switch (path) {
    case ConversionPath::Portable: return &PortableScalers;
    case ConversionPath::Avx2:
#if TAPIX_X86_VECTORS
        if (processorHasAvx2()) {
            return &Avx2Scalers;
        }
#endif
        return nullptr;
    }
    return nullptr;
}

}  // namespace

PictureLayout pictureLayout(int destinationWidth, int destinationHeight)
{
    PictureLayout layout;
    layout.destinationWidth = std::max(destinationWidth, 0);
    layout.destinationHeight = std::max(destinationHeight, 0);
    const std::int64_t width = layout.destinationWidth;
    const std::int64_t height = layout.destinationHeight;
    if (width * ScreenHeight >= height * ScreenWidth) {
        layout.height = static_cast<int>(height);
        layout.width = static_cast<int>(height * ScreenWidth / ScreenHeight);
    } else {
        layout.width = static_cast<int>(width);
        layout.height = static_cast<int>(width * ScreenHeight / ScreenWidth);
    }
    layout.x = (layout.destinationWidth - layout.width) / 2;
    layout.y = (layout.destinationHeight - layout.height) / 2;
    return layout;
}

ScreenPoint screenPointAt(const PictureLayout& layout, int x, int y)
{
    if (layout.width <= 0 || layout.height <= 0) {
        return {};
    }
    // Same rounding as the column and row maps, so a point reads the pixel drawn there.
    const std::int64_t column = std::clamp(x - layout.x, 0, layout.width - 1);
    const std::int64_t row = std::clamp(y - layout.y, 0, layout.height - 1);
    return {static_cast<int>(column * ScreenWidth / layout.width),
            static_cast<int>(row * ScreenHeight / layout.height)};
}

std::array<std::uint32_t, FramebufferColours> paletteArgb8888()
{
    std::array<std::uint32_t, FramebufferColours> palette{};
    for (int i = 0; i < FramebufferColours; ++i) {
        palette[i] = OpaqueAlpha | FramebufferRgb[i];
    }
    return palette;
}

Presenter::Presenter() : palette_(paletteArgb8888())
{
    makeColours();
    // The portable code first: processors without AVX2 (and other than x86) keep it.
    useConversion(ConversionPath::Portable);
    useConversion(ConversionPath::Avx2);
}

bool Presenter::useConversion(ConversionPath path)
{
    const WholeScalerTable* scalers = scalersFor(path);
    if (scalers == nullptr) {
        return false;
    }
    wholeScalers_ = scalers->data();
    const WholeScalerTable* streaming = streamScalersFor(path);
    streamScalers_ = streaming != nullptr ? streaming->data() : wholeScalers_;
    return true;
}

void Presenter::makeColours()
{
    colours_.single = palette_;
    for (int first = 0; first < FramebufferColours; ++first) {
        for (int second = 0; second < FramebufferColours; ++second) {
            const std::uint32_t a = palette_[first];
            const std::uint32_t b = palette_[second];
            const int index = first | second << PairShift;
            colours_.pair[index] = {a, b};
            colours_.doubledPair[index] = {a, a, b, b};
        }
    }
}

void Presenter::setPalette(const std::array<std::uint32_t, FramebufferColours>& palette)
{
    if (palette != palette_) {
        palette_ = palette;
        makeColours();
        redrawAll_ = true;
    }
}

void Presenter::invalidate()
{
    redrawAll_ = true;
}

const ChangedArea& Presenter::present(const Framebuffer& source, const PointerOverlay& pointer,
                                      const Destination& destination)
{
    changed_.rows.clear();
    changed_.rowChanges.clear();
    if (destination.pixels == nullptr || destination.width <= 0 || destination.height <= 0) {
        return changed_;
    }

    const bool redraw = redrawAll_ || !sameDestination(destination, lastDestination_);
    if (redraw) {
        relayout(destination);
        clearDestination(destination);
        pending_.fill(true);
        behind_.fill(false);
        rowsBehind_ = false;
    } else {
        pending_ = source.dirtyRows;
        if (!(pointer == shownPointer_)) {
            for (const SourceRows rows : {pointerRows(shownPointer_), pointerRows(pointer)}) {
                for (int row = rows.first; row <= rows.last; ++row) {
                    pending_[row] = true;
                }
            }
        }
    }
    shownPointer_ = pointer;
    underPointer_ = pointerRows(pointer);
    lastDestination_ = destination;
    redrawAll_ = false;

    changedLeft_ = layout_.width;
    changedRight_ = 0;
    // Eight rows' marks at once, each a byte of 0 or 1: most frames mark a few rows of 480.
    constexpr int MarksPerWord = sizeof(std::uint64_t);
    constexpr int Groups = ScreenHeight / MarksPerWord;
    static_assert(ScreenHeight % MarksPerWord == 0 && Groups <= 64 && sizeof(bool) == 1);
    std::uint64_t markedGroups = 0;
    std::size_t pendingRows = 0;
    for (int group = 0; group < Groups; ++group) {
        std::uint64_t marks = 0;
        std::memcpy(&marks, pending_.data() + group * MarksPerWord, sizeof marks);
        if (marks != 0) {
            markedGroups |= std::uint64_t{1} << group;
            // The sum of the eight 0-or-1 bytes lands in the top byte: std::popcount is a
            // library call where the processor's own count is not assumed.
            pendingRows += static_cast<std::size_t>((marks * 0x0101010101010101U) >> 56);
        }
    }
    const std::size_t rowBytes = static_cast<std::size_t>(layout_.width) * sizeof(std::uint32_t) *
        static_cast<std::size_t>(std::max(wholeFactor_, 1));
    streaming_ = pendingRows * rowBytes > LargestCachedPresentation;
    for (; markedGroups != 0; markedGroups &= markedGroups - 1) {
        const int first = std::countr_zero(markedGroups) * MarksPerWord;
        for (int row = first; row < first + MarksPerWord; ++row) {
            if (pending_[row]) {
                presentRow(source, row, destination, redraw);
            }
        }
    }
#if TAPIX_X86_VECTORS
    if (streaming_) {
        // The streamed stores are seen by the window system before it reads the pixels.
        _mm_sfence();
    }
#endif

    if (redraw) {
        changed_.x = 0;
        changed_.width = destination.width;
        changed_.rows.assign(1, RowSpan{0, destination.height});
    } else if (!changed_.rows.empty()) {
        changed_.x = layout_.x + changedLeft_;
        changed_.width = changedRight_ - changedLeft_;
    } else {
        changed_.x = layout_.x;
        changed_.width = 0;
    }
    return changed_;
}

void Presenter::relayout(const Destination& destination)
{
    layout_ = pictureLayout(destination.width, destination.height);
    // Picture column c shows source column c * 640 / width, so source column s covers the
    // picture columns from the first c with c * 640 >= s * width; rows alike.
    for (int column = 0; column <= ScreenWidth; ++column) {
        columnStart_[column] = static_cast<int>(
            (std::int64_t{column} * layout_.width + ScreenWidth - 1) / ScreenWidth);
    }
    for (int row = 0; row <= ScreenHeight; ++row) {
        rowStart_[row] = static_cast<int>((std::int64_t{row} * layout_.height + ScreenHeight - 1) /
                                          ScreenHeight);
    }
    const bool whole = layout_.width % ScreenWidth == 0 &&
        layout_.height == layout_.width / ScreenWidth * ScreenHeight;
    wholeFactor_ = whole ? layout_.width / ScreenWidth : 0;
}

void Presenter::clearDestination(const Destination& destination) const
{
    // Only the bars: the picture's own pixels are all written after this. Colour 0 is
    // black, already in the destination's format.
    const std::uint32_t black = palette_[0];
    const int right = layout_.x + layout_.width;
    for (int row = 0; row < destination.height; ++row) {
        std::uint32_t* pixels = rowPointer(destination, row);
        if (row < layout_.y || row >= layout_.y + layout_.height || layout_.width == 0) {
            std::fill_n(pixels, destination.width, black);
            continue;
        }
        std::fill_n(pixels, layout_.x, black);
        std::fill(pixels + right, pixels + destination.width, black);
    }
}

void Presenter::presentRow(const Framebuffer& source, int sourceRow, const Destination& destination,
                           bool whole)
{
    const int top = rowStart_[sourceRow];
    const int bottom = rowStart_[sourceRow + 1];
    if (top == bottom || layout_.width == 0) {
        return;
    }

    const std::uint8_t* indexes = source.pixels[sourceRow].data();
    if (sourceRow >= underPointer_.first && sourceRow <= underPointer_.last) {
        indexRow_ = source.pixels[sourceRow];
        composePointer(sourceRow);
        indexes = indexRow_.data();
    }

    std::uint8_t* shown = shown_[sourceRow].data();
    int first = 0;
    int last = ScreenWidth - 1;
    if (!whole) {
        const std::optional<ByteSpan> differing = differingBytes(indexes, shown, ScreenWidth);
        if (!differing) {
            return;
        }
        first = static_cast<int>(differing->first);
        last = static_cast<int>(differing->last);
    }
    const bool fast = wholeFactor_ > 0 && wholeFactor_ <= LargestFastFactor;
    // At factor 1 a moved row is cheaper moved than converted again; larger factors would
    // move several times the bytes they convert.
    const bool movable = wholeFactor_ == 1 && !streaming_;
    const auto kept = static_cast<std::size_t>(last - first);
    const bool shifted = !whole && kept > 0 && (reportRowChanges_ || movable) &&
        bytesEqual(indexes + first, shown + first + 1, kept);
    if (reportRowChanges_) {
        changed_.rowChanges.push_back(RowChange{sourceRow, first, last, shifted});
    }
    std::memcpy(shown + first, indexes + first, static_cast<std::size_t>(last - first + 1));

    const int left = columnStart_[first];
    const int right = columnStart_[last + 1];
    if (left == right) {
        return;
    }
    std::uint32_t* out = rowPointer(destination, layout_.y + top) + layout_.x + left;
    if (movable && shifted) {
        // The destination already shows all but the new column, one pixel to the right.
        if (leaveShiftedRows_) {
            behind_[sourceRow] = true;
            rowsBehind_ = true;
        } else {
            std::memmove(out, out + 1, kept * sizeof(std::uint32_t));
        }
        wholeScalers_[1](colours_, indexes + last, 1, out + kept, destination.pitch);
    } else if (fast) {
        (streaming_ ? streamScalers_ : wholeScalers_)[wholeFactor_](
            colours_, indexes + first, last - first + 1, out, destination.pitch);
    } else {
        for (int column = first; column <= last; ++column) {
            std::fill(out + (columnStart_[column] - left), out + (columnStart_[column + 1] - left),
                      palette_[indexes[column] & ColourMask]);
        }
        const auto rowBytes = static_cast<std::size_t>(right - left) * sizeof(std::uint32_t);
        for (int row = 1; row < bottom - top; ++row) {
            std::memcpy(rowsBelow(out, destination.pitch, row), out, rowBytes);
        }
    }
    noteChangedRows(layout_.y + top, bottom - top, left, right);
}

void Presenter::catchUp(const Destination& destination)
{
    if (!rowsBehind_ || destination.pixels == nullptr ||
        !sameDestination(destination, lastDestination_)) {
        return;
    }
    rowsBehind_ = false;
    for (int row = 0; row < ScreenHeight; ++row) {
        if (behind_[row]) {
            // Rows are left behind at factor 1 only.
            wholeScalers_[1](colours_, shown_[row].data(), ScreenWidth,
                             rowPointer(destination, layout_.y + row) + layout_.x,
                             destination.pitch);
            behind_[row] = false;
        }
    }
}

void Presenter::composePointer(int sourceRow)
{
    const int maskRow = sourceRow - (shownPointer_.y - shownPointer_.hotSpotY);
    const int left = shownPointer_.x - shownPointer_.hotSpotX;
    const std::uint16_t screen = shownPointer_.screenMask[maskRow];
    const std::uint16_t cursor = shownPointer_.cursorMask[maskRow];
    const int firstColumn = std::max(0, -left);
    const int lastColumn = std::min(PointerSize - 1, ScreenWidth - 1 - left);
    for (int column = firstColumn; column <= lastColumn; ++column) {
        const int bit = TopMaskBit - column;
        const std::uint8_t keep = ((screen >> bit) & 1) != 0 ? AllIndexBits : 0;
        const std::uint8_t flip = ((cursor >> bit) & 1) != 0 ? AllPlanes : 0;
        std::uint8_t& pixel = indexRow_[left + column];
        pixel = static_cast<std::uint8_t>((pixel & keep) ^ flip);
    }
}

void Presenter::noteChangedRows(int first, int count, int left, int right)
{
    changedLeft_ = std::min(changedLeft_, left);
    changedRight_ = std::max(changedRight_, right);
    if (!changed_.rows.empty()) {
        RowSpan& last = changed_.rows.back();
        if (last.first + last.count == first) {
            last.count += count;
            return;
        }
    }
    changed_.rows.push_back(RowSpan{first, count});
}

Presenter::SourceRows Presenter::pointerRows(const PointerOverlay& pointer)
{
    if (!pointer.shown) {
        return {};
    }
    const int top = pointer.y - pointer.hotSpotY;
    return {std::max(top, 0), std::min(top + PointerSize - 1, ScreenHeight - 1)};
}

PointerOverlay pointerOverlayOf(const EmulatedMouseDriver& driver)
{
    PointerOverlay overlay;
    overlay.shown = driver.pointerShown();
    overlay.x = driver.pointerX();
    overlay.y = driver.pointerY();
    overlay.hotSpotX = driver.hotSpotX();
    overlay.hotSpotY = driver.hotSpotY();
    overlay.screenMask = driver.screenMask();
    overlay.cursorMask = driver.cursorMask();
    return overlay;
}

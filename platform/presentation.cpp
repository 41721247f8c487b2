// Conversion and scaling of the framebuffer into window pixels, with the pointer overlay.
#include "platform/presentation.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace {

constexpr int ColourMask = PaletteSize - 1;
constexpr std::uint32_t OpaqueAlpha = 0xFF000000;
constexpr int TopMaskBit = PointerSize - 1;
constexpr std::uint8_t AllPlanes = 15;

std::uint32_t* rowPointer(const Destination& destination, int row)
{
    auto* bytes = reinterpret_cast<std::byte*>(destination.pixels);
    return reinterpret_cast<std::uint32_t*>(bytes +
                                            static_cast<std::ptrdiff_t>(row) * destination.pitch);
}

bool sameDestination(const Destination& a, const Destination& b)
{
    return a.pixels == b.pixels && a.width == b.width && a.height == b.height && a.pitch == b.pitch;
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

std::array<std::uint32_t, PaletteSize> paletteArgb8888()
{
    std::array<std::uint32_t, PaletteSize> palette{};
    for (int i = 0; i < PaletteSize; ++i) {
        palette[i] = OpaqueAlpha | PaletteRgb[i];
    }
    return palette;
}

Presenter::Presenter() : palette_(paletteArgb8888()) { }

void Presenter::setPalette(const std::array<std::uint32_t, PaletteSize>& palette)
{
    if (palette != palette_) {
        palette_ = palette;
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
    if (destination.pixels == nullptr || destination.width <= 0 || destination.height <= 0) {
        return changed_;
    }

    const bool redraw = redrawAll_ || !sameDestination(destination, lastDestination_);
    if (redraw) {
        relayout(destination);
        clearDestination(destination);
        pending_.fill(true);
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
    lastDestination_ = destination;
    redrawAll_ = false;

    for (int row = 0; row < ScreenHeight; ++row) {
        if (pending_[row]) {
            presentRow(source, row, destination);
        }
    }

    if (redraw) {
        changed_.x = 0;
        changed_.width = destination.width;
        changed_.rows.assign(1, RowSpan{0, destination.height});
    } else {
        changed_.x = layout_.x;
        changed_.width = layout_.width;
    }
    return changed_;
}

void Presenter::relayout(const Destination& destination)
{
    layout_ = pictureLayout(destination.width, destination.height);
    columnMap_.resize(static_cast<std::size_t>(layout_.width));
    for (int column = 0; column < layout_.width; ++column) {
        columnMap_[column] = static_cast<int>(std::int64_t{column} * ScreenWidth / layout_.width);
    }
    // Picture row r shows source row r * 480 / height, so source row s covers the picture
    // rows from the first r with r * 480 >= s * height.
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
    // Colour 0 is black, already in the destination's format.
    for (int row = 0; row < destination.height; ++row) {
        std::fill_n(rowPointer(destination, row), destination.width, palette_[0]);
    }
}

void Presenter::presentRow(const Framebuffer& source, int sourceRow, const Destination& destination)
{
    const int first = rowStart_[sourceRow];
    const int end = rowStart_[sourceRow + 1];
    if (first == end || layout_.width == 0) {
        return;
    }

    const std::uint8_t* indexes = source.pixels[sourceRow].data();
    const SourceRows underPointer = pointerRows(shownPointer_);
    if (sourceRow >= underPointer.first && sourceRow <= underPointer.last) {
        indexRow_ = source.pixels[sourceRow];
        composePointer(sourceRow);
        indexes = indexRow_.data();
    }

    // Whole factors have unrolled loops of their own: twice as fast as the column map at
    // the common factor of 2.
    std::uint32_t* out = rowPointer(destination, layout_.y + first) + layout_.x;
    switch (wholeFactor_) {
    case 1: scaleRow<1>(indexes, out); break;
    case 2: scaleRow<2>(indexes, out); break;
    case 3: scaleRow<3>(indexes, out); break;
    case 4: scaleRow<4>(indexes, out); break;
    default:
        for (int column = 0; column < layout_.width; ++column) {
            out[column] = palette_[indexes[columnMap_[column]] & ColourMask];
        }
        break;
    }

    const auto rowBytes = static_cast<std::size_t>(layout_.width) * sizeof(std::uint32_t);
    for (int row = first + 1; row < end; ++row) {
        std::memcpy(rowPointer(destination, layout_.y + row) + layout_.x, out, rowBytes);
    }
    noteChangedRows(layout_.y + first, end - first);
}

template <int Factor>
void Presenter::scaleRow(const std::uint8_t* indexes, std::uint32_t* out) const
{
    for (int column = 0; column < ScreenWidth; ++column) {
        const std::uint32_t colour = palette_[indexes[column] & ColourMask];
        for (int copy = 0; copy < Factor; ++copy) {
            out[copy] = colour;
        }
        out += Factor;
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
        const std::uint8_t keep = ((screen >> bit) & 1) != 0 ? AllPlanes : 0;
        const std::uint8_t flip = ((cursor >> bit) & 1) != 0 ? AllPlanes : 0;
        std::uint8_t& pixel = indexRow_[left + column];
        pixel = static_cast<std::uint8_t>((pixel & keep) ^ flip);
    }
}

void Presenter::noteChangedRows(int first, int count)
{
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

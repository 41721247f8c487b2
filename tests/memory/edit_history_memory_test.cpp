// SPDX-License-Identifier: GPL-2.0-or-later
// The memory the edit history holds, counted by an operator new of this program's own:
// ten thousand cell steps stay well under a megabyte.
#include "model/edit_history.h"

#include "model/screen_image.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace {

// Each block carries its size in front of it, so that the live total can be kept.
constexpr std::size_t Header = alignof(std::max_align_t);
// Sum of the sizes asked for in blocks not yet freed, without headers or malloc's own overhead. It
// is atomic because any thread may allocate, and its constant initial value is in place before
// dynamic initialisation can call operator new.
std::atomic<std::size_t> liveBytes{0};

// Stores the size at the start of the block and returns the address just past the header. The
// header is as long as the strictest fundamental alignment, so the returned address stays as well
// aligned as malloc's own. With a header of 16, a request for 100 bytes takes 116 from malloc and
// adds 100 to the total.
void* allocate(std::size_t size)
{
    auto* block = static_cast<unsigned char*>(std::malloc(size + Header));
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    *reinterpret_cast<std::size_t*>(block) = size;
    liveBytes += size;
    return block + Header;
}

// Steps back over the header to the address malloc gave and reads the size there, so only pointers
// from allocate may come here. Deleting null is legal and must be caught before the subtraction.
void release(void* pointer) noexcept
{
    if (pointer == nullptr) {
        return;
    }
    auto* block = static_cast<unsigned char*>(pointer) - Header;
    liveBytes -= *reinterpret_cast<std::size_t*>(block);
    std::free(block);
}

}  // namespace

// Replacing the global operators sends the allocations of the standard containers through the
// counter too. New and delete have to be replaced together, since release expects the header that
// allocate writes.
void* operator new(std::size_t size)
{
    return allocate(size);
}
void* operator new[](std::size_t size)
{
    return allocate(size);
}
void operator delete(void* pointer) noexcept
{
    release(pointer);
}
void operator delete[](void* pointer) noexcept
{
    release(pointer);
}
// The compiler may choose these sized forms; the size passed is not needed, as the header holds
// it.
void operator delete(void* pointer, std::size_t) noexcept
{
    release(pointer);
}
void operator delete[](void* pointer, std::size_t) noexcept
{
    release(pointer);
}

namespace {

constexpr int Steps = 10'000;
constexpr std::size_t Budget = 1024 * 1024;

// Bytes held by a history of `steps` edits made by the edit function.
template <typename Edit> std::size_t heldAfter(int steps, Edit edit)
{
    ScreenImage image;
    blankScreenImage(image);
    auto* history = new EditHistory;
    // Taken after the history is built, so the object itself and whatever its constructor
    // allocated are not counted.
    const std::size_t before = liveBytes;
    for (int n = 0; n < steps; ++n) {
        edit(*history, image, n);
    }
    // Must be read before the delete, while the history still owns its steps. Temporary blocks
    // that an edit has already freed cancel out.
    const std::size_t held = liveBytes - before;
    delete history;
    return held;
}

// Walks the cells row by row, wrapping at the end of the screen, and alternates the kind, so
// successive steps differ in both cell and kind. The new state is written to the image as well, so
// a later visit to the same cell starts from what the last one left.
void oneCell(EditHistory& history, ScreenImage& image, int n)
{
    const CellPosition cell{n % ScreenColumns, (n / ScreenColumns) % ScreenRows};
    const CellState before = cellState(image, cell.column, cell.row);
    CellState after = before;
    after.pattern[0] = static_cast<std::uint8_t>(~after.pattern[0]);
    setCellState(image, cell.column, cell.row, after);
    history.recordCellEdit(n % 2 == 0 ? EditKind::Invert : EditKind::Bright, cell, before, after);
}

// A stroke over four cells, ended as the buttons come up.
void fourCellStroke(EditHistory& history, ScreenImage& image, int n)
{
    // All four records fall between one begin and one commit and so form a single step: 10,000
    // strokes carry 40,000 cell changes.
    history.begin(EditKind::Pixels);
    for (int k = 0; k < 4; ++k) {
        const CellPosition cell{(n + k) % ScreenColumns, (n / ScreenColumns) % ScreenRows};
        const CellState before = cellState(image, cell.column, cell.row);
        CellState after = before;
        // Flips the leftmost pixel of line k, so the state after always differs from the state
        // before.
        after.pattern[k] = static_cast<std::uint8_t>(after.pattern[k] ^ 0x80);
        setCellState(image, cell.column, cell.row, after);
        history.record(cell, before, after);
    }
    history.commit();
}

TEST(EditHistoryMemory, TenThousandCellStepsFitTheBudget)
{
    const std::size_t oneCellSteps = heldAfter(Steps, oneCell);
    const std::size_t strokes = heldAfter(Steps, fourCellStroke);
    std::printf("edit history: 10000 one-cell steps hold %zu bytes (%.1f a step), "
                "10000 four-cell strokes %zu bytes\n",
                oneCellSteps, static_cast<double>(oneCellSteps) / Steps, strokes);
    RecordProperty("OneCellStepsBytes", static_cast<int>(oneCellSteps));
    RecordProperty("FourCellStrokesBytes", static_cast<int>(strokes));

    EXPECT_LT(oneCellSteps, Budget);
    // Four times as many cell changes as the one-cell run, yet only twice the budget is allowed.
    EXPECT_LT(strokes, 2 * Budget);
}

TEST(EditHistoryMemory, AWholeScreenStepHoldsTwoImagesAndTheirNames)
{
    const std::size_t held = heldAfter(1, [](EditHistory& history, ScreenImage& image, int) {
        ScreenImage opened;
        opened.bitmap.fill(0xFF);
        history.recordScreenEdit(image, "", opened, "a-rather-long-name-for-a-screen.scr");
    });
    std::printf("edit history: one whole-screen step holds %zu bytes\n", held);

    // Two images, plus 256 bytes for the names and bookkeeping. The name has 35 characters, too
    // long for the inline buffer of the common std::string implementations, so storing it there
    // costs a heap block that is counted.
    EXPECT_LT(held, 2 * sizeof(ScreenImage) + 256);
}

}  // namespace

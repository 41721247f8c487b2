// SPDX-License-Identifier: GPL-2.0-or-later
// The edit history: steps kept as the cells they changed, in one array for all steps, so
// that thousands of small edits cost a few tens of bytes each.
#include "model/edit_history.h"

#include <algorithm>

namespace {

// Records edits as steps and replays them on a screen image. Steps, cell changes and whole-screen
// changes sit in three arrays in the same order, and a step holds only the indexes where its
// contents start, so adding or dropping steps must keep the arrays, done_ and nameBytes_ in
// agreement. Opening a step only notes its kind; the first record that changes a cell makes it
// through startStep, which drops undone steps and may trim old ones. Undo, redo, begin and the
// whole-screen record commit first, so no step is still open when another is made or replayed.
std::uint16_t cellNumber(CellPosition cell)
{
    return static_cast<std::uint16_t>(cellAttributeIndex(cell.column, cell.row));
}

// Column 5, row 2 is number 69: 69 % 32 gives 5 and 69 / 32 gives 2.
CellPosition cellOfNumber(std::uint16_t number)
{
    return {number % ScreenColumns, number / ScreenColumns};
}

}  // namespace

void EditHistory::begin(EditKind kind)
{
    commit();
    open_ = true;
    openStepMade_ = false;
    openKind_ = kind;
}

void EditHistory::record(CellPosition cell, const CellState& before, const CellState& after)
{
    if (!open_) {
        return;
    }
    const std::uint16_t number = cellNumber(cell);
    if (!openStepMade_) {
        if (before == after) {
            return;
        }
        // The step is made only now, so a begin that records no change leaves the steps to redo in
        // place.
        startStep(openKind_);
        openStepMade_ = true;
        steps_.back().lastCell = number;
        changes_.push_back({number, before, after});
        return;
    }
    Step& step = steps_.back();
    // The open step is the last one, so its changes are the tail of the array and the search stays
    // within them.
    const auto first = changes_.begin() + step.firstChange;
    const auto known = std::find_if(first, changes_.end(), [number](const CellChange& change) {
        return change.cell == number;
    });
    if (known != changes_.end()) {
        // One entry per cell: recording A to B and then B to C leaves A to C.
        known->after = after;
    } else if (before != after) {
        changes_.push_back({number, before, after});
    }
    if (before != after) {
        step.lastCell = number;
    }
}

void EditHistory::recordGesture(EditKind kind, const ScreenImage& before, const ScreenImage& after,
                                const ChangedCells& cells)
{
    begin(kind);
    cells.forEach([&](int column, int row) {
        record({column, row}, cellState(before, column, row), cellState(after, column, row));
    });
    commit();
}

void EditHistory::commit()
{
    if (!open_) {
        return;
    }
    open_ = false;
    if (!openStepMade_) {
        return;
    }
    openStepMade_ = false;
    // Cells changed and changed back within the step leave it.
    const std::size_t first = steps_.back().firstChange;
    changes_.erase(
        std::remove_if(changes_.begin() + static_cast<std::ptrdiff_t>(first), changes_.end(),
                       [](const CellChange& change) { return change.before == change.after; }),
        changes_.end());
    // An emptied step goes too. It is the last and counted as done, since startStep left none to
    // redo, so done_ drops with it.
    if (changes_.size() == first) {
        steps_.pop_back();
        --done_;
    }
}

void EditHistory::recordCellEdit(EditKind kind, CellPosition cell, const CellState& before,
                                 const CellState& after)
{
    begin(kind);
    record(cell, before, after);
    commit();
}

void EditHistory::recordScreenEdit(const ScreenImage& before, const std::string& nameBefore,
                                   const ScreenImage& after, const std::string& nameAfter)
{
    commit();
    if (before == after && nameBefore == nameAfter) {
        return;
    }
    // The new step takes screens_.size() as its firstScreen, so the screen must be pushed after
    // it.
    startStep(EditKind::Screen);
    screens_.push_back({before, after, nameBefore, nameAfter});
    nameBytes_ += nameBefore.size() + nameAfter.size();
}

bool EditHistory::undo(ScreenImage& image, AppliedStep& applied)
{
    commit();
    if (done_ == 0) {
        return false;
    }
    // done_ is also the index of the next step to redo, so undo lowers it before applying and redo
    // raises it after: with 3 done, undo applies index 2, and a redo then applies index 2 again.
    --done_;
    apply(done_, false, image, applied);
    return true;
}

bool EditHistory::redo(ScreenImage& image, AppliedStep& applied)
{
    commit();
    if (done_ == steps_.size()) {
        return false;
    }
    apply(done_, true, image, applied);
    ++done_;
    return true;
}

void EditHistory::startStep(EditKind kind)
{
    // The order matters: dropping the undone steps first makes done_ equal steps_.size(), which
    // trimming relies on, and both calls can change the array sizes that the new step takes as its
    // start indexes.
    dropStepsToRedo();
    keepWithinBudget();
    steps_.push_back({kind, 0, static_cast<std::uint32_t>(changes_.size()),
                      static_cast<std::uint32_t>(screens_.size())});
    ++done_;
}

void EditHistory::dropStepsToRedo()
{
    if (done_ == steps_.size()) {
        return;
    }
    const Step& firstDropped = steps_[done_];
    for (auto screen = screens_.begin() + firstDropped.firstScreen; screen != screens_.end();
         ++screen) {
        nameBytes_ -= screen->nameBefore.size() + screen->nameAfter.size();
    }
    changes_.erase(changes_.begin() + firstDropped.firstChange, changes_.end());
    screens_.erase(screens_.begin() + firstDropped.firstScreen, screens_.end());
    steps_.erase(steps_.begin() + static_cast<std::ptrdiff_t>(done_), steps_.end());
}

std::size_t EditHistory::heldBytes() const
{
    return steps_.size() * sizeof(Step) + changes_.size() * sizeof(CellChange) +
        screens_.size() * sizeof(ScreenChange) + nameBytes_;
}

// Called as a step starts, with none to redo: every step is done.
void EditHistory::keepWithinBudget()
{
    constexpr std::size_t Slack = KeptSteps / 8;
    // Trimming needs both 11,250 steps (10,000 + 1,250) and more than 64 MiB held; it then stops
    // at 10,000 steps or at 56 MiB, whichever comes first.
    if (steps_.size() < KeptSteps + Slack || heldBytes() <= MemoryBudget) {
        return;
    }
    // Down to seven eighths of the budget, or to the steps always kept.
    std::size_t count = 0;
    std::size_t held = heldBytes();
    while (steps_.size() - count > KeptSteps && held > MemoryBudget / 8 * 7) {
        const std::size_t changes = changesEnd(count) - steps_[count].firstChange;
        held -= sizeof(Step) + changes * sizeof(CellChange);
        if (steps_[count].kind == EditKind::Screen) {
            const ScreenChange& screen = screens_[steps_[count].firstScreen];
            held -= sizeof(ScreenChange) + screen.nameBefore.size() + screen.nameAfter.size();
        }
        ++count;
    }
    dropOldestSteps(count);
}

void EditHistory::dropOldestSteps(std::size_t count)
{
    if (count == 0) {
        return;
    }
    const std::uint32_t changeShift = count < steps_.size()
        ? steps_[count].firstChange
        : static_cast<std::uint32_t>(changes_.size());
    const std::uint32_t screenShift = count < steps_.size()
        ? steps_[count].firstScreen
        : static_cast<std::uint32_t>(screens_.size());
    for (auto screen = screens_.begin(); screen != screens_.begin() + screenShift; ++screen) {
        nameBytes_ -= screen->nameBefore.size() + screen->nameAfter.size();
    }
    changes_.erase(changes_.begin(), changes_.begin() + changeShift);
    screens_.erase(screens_.begin(), screens_.begin() + screenShift);
    steps_.erase(steps_.begin(), steps_.begin() + static_cast<std::ptrdiff_t>(count));
    for (Step& step : steps_) {
        // Start indexes count from the front of the arrays: after 40 changes are dropped, a step
        // that began at 40 begins at 0.
        step.firstChange -= changeShift;
        step.firstScreen -= screenShift;
    }
    done_ -= count;
}

std::size_t EditHistory::changesEnd(std::size_t step) const
{
    // The last step has no successor to mark its end, so its changes run to the end of the array.
    return step + 1 < steps_.size() ? steps_[step + 1].firstChange : changes_.size();
}

void EditHistory::apply(std::size_t step, bool forward, ScreenImage& image,
                        AppliedStep& applied) const
{
    const Step& applying = steps_[step];
    applied.kind = applying.kind;
    applied.cells.clear();
    applied.screenName.clear();
    applied.lastCell = cellOfNumber(applying.lastCell);
    if (applying.kind == EditKind::Screen) {
        const ScreenChange& screen = screens_[applying.firstScreen];
        image = forward ? screen.after : screen.before;
        applied.screenName = forward ? screen.nameAfter : screen.nameBefore;
        return;
    }
    // A cell appears once per step, so first-to-last order serves undo as well as redo.
    for (std::size_t i = applying.firstChange; i < changesEnd(step); ++i) {
        const CellChange& change = changes_[i];
        const CellPosition cell = cellOfNumber(change.cell);
        setCellState(image, cell.column, cell.row, forward ? change.after : change.before);
        applied.cells.push_back(cell);
    }
}

// SPDX-License-Identifier: GPL-2.0-or-later
// The steps behind undo and redo: what each edit changed, cell by cell (a cell's pattern
// and attribute before and after), or the whole screen for a screen that was opened.
#pragma once

#include "model/changed_cells.h"
#include "model/screen_image.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// What a step did, for the status line.
enum class EditKind : std::uint8_t {
    Pixels,
    Paper,
    Ink,
    Bright,
    Invert,
    Paste,
    Screen,
    // The drawing tools' gestures.
    Pen,
    Line,
    Box,
    Ellipse,
    Fill,
    Text,
    Paint,
};

// What an undo or a redo changed, so that it can be drawn.
struct AppliedStep {
    EditKind kind = EditKind::Pixels;
    // Every cell the step changed, and the one it changed last; none for a whole screen.
    std::vector<CellPosition> cells;
    CellPosition lastCell;
    // A whole-screen step: the name of the screen open now ("" for none).
    std::string screenName;
};

// Edits are recorded in steps: begin a step of a kind, record each cell it changes, commit.
// A step that changed nothing is no step; its first change drops the steps that could be
// redone. Undo and redo take back or do again a whole step, however many cells it changed.
class EditHistory {
public:
    // At least this many steps are always kept; past the memory budget the oldest steps
    // beyond them are dropped (a few at a time, so that a step is not a copy of them all).
    static constexpr std::size_t KeptSteps = 10'000;
    static constexpr std::size_t MemoryBudget = std::size_t{64} << 20;

    // Opens a step of the kind; a step still open is committed first.
    void begin(EditKind kind);
    // Whether a step of the kind is open.
    bool stepOpen(EditKind kind) const { return open_ && openKind_ == kind; }
    // One cell the open step changed, as it was before this edit and as it is after it. A
    // cell recorded again keeps the state it had before the step. Nothing without an open
    // step.
    void record(CellPosition cell, const CellState& before, const CellState& after);
    // Closes the open step (none: nothing happens). Cells that ended as they began are
    // left out of it.
    void commit();

    // One cell edited as a step of its own: begin, record, commit.
    void recordCellEdit(EditKind kind, CellPosition cell, const CellState& before,
                        const CellState& after);
    // One gesture as one step: each of the cells that differ between before and after, in
    // the order given, the last of them the step's last cell. A gesture that changed
    // nothing makes no step.
    void recordGesture(EditKind kind, const ScreenImage& before, const ScreenImage& after,
                       const ChangedCells& cells);
    // The whole screen replaced, with the names of the screens open before and after, as a
    // step of its own.
    void recordScreenEdit(const ScreenImage& before, const std::string& nameBefore,
                          const ScreenImage& after, const std::string& nameAfter);

    // Commit the open step, then put the image back as it was before the last step done,
    // or as it was after the next step undone; false when there is none.
    bool undo(ScreenImage& image, AppliedStep& applied);
    bool redo(ScreenImage& image, AppliedStep& applied);

    std::size_t stepsToUndo() const { return done_; }
    std::size_t stepsToRedo() const { return steps_.size() - done_; }
    // The bytes the steps' contents take, as counted against the budget.
    std::size_t heldBytes() const;

private:
    struct CellChange {
        std::uint16_t cell;  // row * 32 + column
        CellState before;
        CellState after;
    };
    struct ScreenChange {
        ScreenImage before;
        ScreenImage after;
        std::string nameBefore;
        std::string nameAfter;
    };
    // A step's changes are changes_[firstChange, next step's firstChange), and a
    // whole-screen step's screen is screens_[firstScreen].
    struct Step {
        EditKind kind;
        std::uint16_t lastCell;
        std::uint32_t firstChange;
        std::uint32_t firstScreen;
    };

    void startStep(EditKind kind);
    void dropStepsToRedo();
    void dropOldestSteps(std::size_t count);
    void keepWithinBudget();
    std::size_t changesEnd(std::size_t step) const;
    void apply(std::size_t step, bool forward, ScreenImage& image, AppliedStep& applied) const;

    std::vector<Step> steps_;
    std::vector<CellChange> changes_;
    std::vector<ScreenChange> screens_;
    std::size_t done_ = 0;       // steps_[0, done_) are done, the rest undone
    std::size_t nameBytes_ = 0;  // the names of the whole-screen steps
    // A step is open; it is steps_.back() once it changed a cell.
    bool open_ = false;
    bool openStepMade_ = false;
    EditKind openKind_ = EditKind::Pixels;
};

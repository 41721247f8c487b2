// SPDX-License-Identifier: GPL-2.0-or-later
// The steps behind undo and redo: what each edit changed, cell by cell (a cell's pattern
// and attribute before and after), or the whole screen for a screen that was opened.
#pragma once

#include "model/changed_cells.h"
#include "model/screen_image.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A cell's eight pattern lines and its attribute.
struct CellState {
    std::array<std::uint8_t, CellLines> pattern{};
    std::uint8_t attribute = 0;

    bool operator==(const CellState&) const = default;
};

CellState cellState(const ScreenImage& image, int column, int row);
void setCellState(ScreenImage& image, int column, int row, const CellState& state);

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

struct EditedCell {
    int column = 0;
    int row = 0;

    bool operator==(const EditedCell&) const = default;
};

// What an undo or a redo changed, so that it can be drawn.
struct AppliedStep {
    EditKind kind = EditKind::Pixels;
    // Every cell the step changed, and the one it changed last; none for a whole screen.
    std::vector<EditedCell> cells;
    EditedCell lastCell;
    // A whole-screen step: the name of the screen open now ("" for none).
    std::string screenName;
};

class EditHistory {
public:
    // One cell edited. Pixel edits gather into one step, the stroke, until endStroke;
    // any other edit ends the stroke and is a step of its own. An edit that changes
    // nothing makes no step; the first change drops the steps that could be redone.
    void recordCellEdit(EditKind kind, EditedCell cell, const CellState& before,
                        const CellState& after);
    // One gesture as one step: each of the cells that differ between before and after, in
    // the order given, the last of them the step's last cell. A gesture that changed
    // nothing makes no step.
    void recordGesture(EditKind kind, const ScreenImage& before, const ScreenImage& after,
                       const ChangedCells& cells);
    // The whole screen replaced, with the names of the screens open before and after.
    void recordScreenEdit(const ScreenImage& before, const std::string& nameBefore,
                          const ScreenImage& after, const std::string& nameAfter);
    // The stroke's buttons are up: the next pixel edit starts a new step.
    void endStroke();

    // Puts the image back as it was before the last step done, or as it was after the
    // next step undone; false when there is none.
    bool undo(ScreenImage& image, AppliedStep& applied);
    bool redo(ScreenImage& image, AppliedStep& applied);

    std::size_t stepsToUndo() const { return done_; }
    std::size_t stepsToRedo() const { return steps_.size() - done_; }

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
    std::size_t changesEnd(std::size_t step) const;
    void apply(std::size_t step, bool forward, ScreenImage& image, AppliedStep& applied) const;

    std::vector<Step> steps_;
    std::vector<CellChange> changes_;
    std::vector<ScreenChange> screens_;
    std::size_t done_ = 0;  // steps_[0, done_) are done, the rest undone
    // The last step is a stroke that further pixel edits join.
    bool strokeOpen_ = false;
};

// SPDX-License-Identifier: GPL-2.0-or-later
// The edit history on its own: what makes a step and what does not, strokes, whole
// screens, and ten thousand steps taken back one by one.
#include "model/edit_history.h"

#include "model/screen_image.h"

#include "support/screen_printing.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// Drives an EditHistory beside a ScreenImage and compares the image after undo and redo with
// states saved earlier. Recording only tells the history what changed; the test writes the change
// into the image itself, whereas undo and redo write to the image and describe the step in an
// AppliedStep. A step is either recorded whole or opened with begin, filled with record and closed
// by commit, by the next step or by undo. The last tests fill the history to check which steps it
// keeps and how much memory it holds.
constexpr CellPosition Corner{0, 0};
constexpr CellPosition Middle{16, 12};

// Sets just the first pattern line and the attribute; the other lines keep the defaults of
// CellState.
CellState cellOf(std::uint8_t firstLine, std::uint8_t attribute)
{
    CellState state;
    state.pattern[0] = firstLine;
    state.attribute = attribute;
    return state;
}

// Equal to what blankScreenImage leaves in a cell, so an undone first edit can be compared with
// it.
const CellState Blank = cellOf(0x00, 0x38);

class EditHistoryTest : public ::testing::Test {
protected:
    void SetUp() override { blankScreenImage(image); }

    // An edit as the program makes it: the cell changed in the image, then recorded;
    // pixel edits go into the open stroke, any other edit is a step of its own.
    void edit(EditKind kind, CellPosition cell, const CellState& after)
    {
        // Has to be read before the image is overwritten, since the history is handed both states
        // and does not look up the old one.
        const CellState before = cellState(image, cell.column, cell.row);
        setCellState(image, cell.column, cell.row, after);
        if (kind != EditKind::Pixels) {
            history.recordCellEdit(kind, cell, before, after);
            return;
        }
        // A begin for every pixel edit would commit the open step each time and split the stroke
        // into single edits.
        if (!history.stepOpen(EditKind::Pixels)) {
            history.begin(EditKind::Pixels);
        }
        history.record(cell, before, after);
    }

    ScreenImage image;
    EditHistory history;
    // Overwritten by a successful undo or redo, so a test reads it before the next call.
    AppliedStep applied;
};

TEST_F(EditHistoryTest, CellStatesReadAndWriteTheCellsPatternLinesAndAttribute)
{
    CellState state;
    state.pattern = {1, 2, 3, 4, 5, 6, 7, 8};
    state.attribute = 0x47;

    setCellState(image, Middle.column, Middle.row, state);

    for (int line = 0; line < 8; ++line) {
        EXPECT_EQ(image.bitmap[12 * 256 + line * 32 + 16], line + 1);
    }
    EXPECT_EQ(image.attributes[12 * 32 + 16], 0x47);
    EXPECT_EQ(cellState(image, Middle.column, Middle.row), state);
}

TEST_F(EditHistoryTest, AnEditThatChangesNothingMakesNoStepAndKeepsTheStepsToRedo)
{
    edit(EditKind::Bright, Corner, cellOf(0x00, 0x78));
    ASSERT_TRUE(history.undo(image, applied));

    // The undo has made the corner blank again, so this edit has equal states before and after. It
    // must neither count as a step nor clear the redo of the Bright edit.
    edit(EditKind::Paper, Corner, Blank);

    EXPECT_EQ(history.stepsToUndo(), 0u);
    ASSERT_TRUE(history.redo(image, applied));
    EXPECT_EQ(applied.kind, EditKind::Bright);
    EXPECT_EQ(cellState(image, 0, 0), cellOf(0x00, 0x78));
}

TEST_F(EditHistoryTest, AChangeAfterAnUndoDropsTheStepsToRedo)
{
    edit(EditKind::Invert, Corner, cellOf(0xFF, 0x38));
    edit(EditKind::Ink, Middle, cellOf(0x00, 0x3A));
    ASSERT_TRUE(history.undo(image, applied));
    ASSERT_TRUE(history.undo(image, applied));

    // A real change starts a new branch: both undone steps are dropped, and the paste is the one
    // step left.
    edit(EditKind::Paste, Middle, cellOf(0x55, 0x00));

    EXPECT_EQ(history.stepsToRedo(), 0u);
    EXPECT_FALSE(history.redo(image, applied));
    ASSERT_TRUE(history.undo(image, applied));
    EXPECT_EQ(applied.kind, EditKind::Paste);
    EXPECT_EQ(history.stepsToUndo(), 0u);
    EXPECT_EQ(cellState(image, 16, 12), Blank);
}

TEST_F(EditHistoryTest, PixelEditsGatherIntoOneStrokeOverSeveralCellsUntilItEnds)
{
    edit(EditKind::Pixels, Corner, cellOf(0x80, 0x38));
    edit(EditKind::Pixels, Middle, cellOf(0x01, 0x38));
    // The stroke already holds the corner: its state from before the stroke stays, and the state
    // to redo becomes this one.
    edit(EditKind::Pixels, Corner, cellOf(0xC0, 0x38));
    history.commit();
    // The commit closed the stroke, so this edit opens a second one. It is counted below although
    // nothing has committed it.
    edit(EditKind::Pixels, Corner, cellOf(0xE0, 0x38));

    ASSERT_EQ(history.stepsToUndo(), 2u);
    ASSERT_TRUE(history.undo(image, applied));
    EXPECT_EQ(cellState(image, 0, 0), cellOf(0xC0, 0x38));
    ASSERT_TRUE(history.undo(image, applied));
    EXPECT_EQ(cellState(image, 0, 0), Blank);
    EXPECT_EQ(cellState(image, 16, 12), Blank);
    // The corner was edited twice but is listed once, and lastCell names the cell of the latest
    // edit.
    EXPECT_EQ(applied.cells, (std::vector<CellPosition>{Corner, Middle}));
    EXPECT_EQ(applied.lastCell, Corner);
}

TEST_F(EditHistoryTest, AnyOtherEditEndsTheStroke)
{
    edit(EditKind::Pixels, Corner, cellOf(0x80, 0x38));
    edit(EditKind::Bright, Corner, cellOf(0x80, 0x78));
    edit(EditKind::Pixels, Corner, cellOf(0xC0, 0x78));

    // The first stroke, the Bright edit and the second stroke, which is still open.
    EXPECT_EQ(history.stepsToUndo(), 3u);
}

TEST_F(EditHistoryTest, AStrokeThatEndsAsItBeganLeavesNoStep)
{
    edit(EditKind::Pixels, Middle, cellOf(0x10, 0x38));
    // The cell is back to its state from before the stroke, so the commit finds no change to keep,
    // although two edits were recorded.
    edit(EditKind::Pixels, Middle, Blank);
    history.commit();

    EXPECT_EQ(history.stepsToUndo(), 0u);
    EXPECT_FALSE(history.undo(image, applied));
}

TEST_F(EditHistoryTest, AGestureOverEveryCellIsOneStepUndoneAndRedoneAtOnce)
{
    const ScreenImage first = image;
    history.begin(EditKind::Paste);
    for (int row = 0; row < ScreenRows; ++row) {
        for (int column = 0; column < ScreenColumns; ++column) {
            const CellState before = cellState(image, column, row);
            // Rows end at 23, so no attribute here equals the blank 0x38 (56). Every cell
            // therefore really changes, and the step must list all 768.
            const CellState after =
                cellOf(static_cast<std::uint8_t>(column), static_cast<std::uint8_t>(row));
            setCellState(image, column, row, after);
            history.record({column, row}, before, after);
        }
    }
    // A cell recorded twice keeps the state it had before the step.
    history.record(Corner, cellOf(0x00, 0x00), cellOf(0x99, 0x00));
    // Brings the image in line with the second record; the redo is compared with it below.
    setCellState(image, 0, 0, cellOf(0x99, 0x00));
    history.commit();
    const ScreenImage done = image;

    ASSERT_EQ(history.stepsToUndo(), 1u);
    ASSERT_TRUE(history.undo(image, applied));
    EXPECT_EQ(image, first);
    EXPECT_EQ(applied.kind, EditKind::Paste);
    EXPECT_EQ(applied.cells.size(), std::size_t{ScreenColumns * ScreenRows});
    EXPECT_EQ(applied.lastCell, Corner);
    EXPECT_FALSE(history.undo(image, applied));
    ASSERT_TRUE(history.redo(image, applied));
    EXPECT_EQ(image, done);
    EXPECT_FALSE(history.redo(image, applied));
}

TEST_F(EditHistoryTest, AStepLeftOpenIsCommittedByTheNextStepAndByUndo)
{
    history.begin(EditKind::Ink);
    history.record(Corner, Blank, cellOf(0x00, 0x39));
    setCellState(image, 0, 0, cellOf(0x00, 0x39));
    // Beginning a step while the Ink step is open commits that one first, so the two stay
    // separate.
    history.begin(EditKind::Paper);
    history.record(Middle, Blank, cellOf(0x00, 0x08));
    setCellState(image, 16, 12, cellOf(0x00, 0x08));

    // The Paper step is still open here: undo commits it and then takes it back.
    ASSERT_TRUE(history.undo(image, applied));
    EXPECT_EQ(applied.kind, EditKind::Paper);
    EXPECT_EQ(cellState(image, 16, 12), Blank);
    ASSERT_TRUE(history.undo(image, applied));
    EXPECT_EQ(applied.kind, EditKind::Ink);
    EXPECT_EQ(cellState(image, 0, 0), Blank);
}

TEST_F(EditHistoryTest, AScreenStepPutsBackTheWholeImageAndItsName)
{
    edit(EditKind::Invert, Corner, cellOf(0xFF, 0x38));
    ScreenImage opened;
    opened.bitmap.fill(0xAA);
    opened.attributes.fill(0x16);
    const ScreenImage before = image;
    // The step holds both whole images with their names, and the image is replaced separately
    // afterwards.
    history.recordScreenEdit(image, "", opened, "/tmp/opened.scr");
    image = opened;

    ASSERT_TRUE(history.undo(image, applied));
    EXPECT_EQ(applied.kind, EditKind::Screen);
    // A screen step lists no cells; the caller gets the name that belongs to the image put back,
    // empty after the undo and the file's path after the redo.
    EXPECT_TRUE(applied.cells.empty());
    EXPECT_EQ(applied.screenName, "");
    EXPECT_EQ(image, before);
    ASSERT_TRUE(history.redo(image, applied));
    EXPECT_EQ(applied.screenName, "/tmp/opened.scr");
    EXPECT_EQ(image, opened);
}

TEST_F(EditHistoryTest, TenThousandStepsAreTakenBackOneByOneToTheFirstImage)
{
    constexpr int Steps = 10'000;
    const ScreenImage first = image;
    std::vector<ScreenImage> states;
    for (int n = 0; n < Steps; ++n) {
        // Walks the cells row by row and starts over after 768. The state spells n in two bytes,
        // so a cell never gets the value it already holds and each edit makes a step.
        const CellPosition cell{n % 32, (n / 32) % 24};
        edit(n % 2 == 0 ? EditKind::Invert : EditKind::Paper, cell,
             cellOf(static_cast<std::uint8_t>(n), static_cast<std::uint8_t>(n >> 8)));
        if (n % 1000 == 999) {
            states.push_back(image);
        }
    }
    ASSERT_EQ(history.stepsToUndo(), static_cast<std::size_t>(Steps));

    for (int n = Steps; n > 0; --n) {
        // Here n is the number of steps still applied. The image after 10,000 edits was saved as
        // states[9], the one after 1,000 as states[0].
        if (n % 1000 == 0) {
            ASSERT_EQ(image, states[n / 1000 - 1]) << "before undoing step " << n;
        }
        ASSERT_TRUE(history.undo(image, applied));
    }
    EXPECT_EQ(image, first);
    EXPECT_FALSE(history.undo(image, applied));
}

// The screen numbered n: its first two bitmap bytes hold the number.
ScreenImage numberedScreen(int n)
{
    ScreenImage screen;
    blankScreenImage(screen);
    // The low byte comes first: 300 is stored as 0x2C, 0x01.
    screen.bitmap[0] = static_cast<std::uint8_t>(n);
    screen.bitmap[1] = static_cast<std::uint8_t>(n >> 8);
    return screen;
}

TEST_F(EditHistoryTest, PastTheMemoryBudgetTheOldestStepsGoAndTheKeptOnesStillUndo)
{
    // Opened screens hold two images a step: ten thousand of them are past the budget.
    const int screens = static_cast<int>(EditHistory::KeptSteps + EditHistory::KeptSteps / 4);
    image = numberedScreen(0);
    for (int n = 1; n <= screens; ++n) {
        const ScreenImage opened = numberedScreen(n);
        history.recordScreenEdit(image, "", opened, "");
        image = opened;
    }
    const std::size_t kept = history.stepsToUndo();

    EXPECT_GE(kept, EditHistory::KeptSteps);
    EXPECT_LT(kept, static_cast<std::size_t>(screens));
    // The bound allows an eighth more steps than KeptSteps, plus one, each with two images and 128
    // bytes besides.
    EXPECT_LT(history.heldBytes(),
              (EditHistory::KeptSteps + EditHistory::KeptSteps / 8 + 1) *
                  (2 * sizeof(ScreenImage) + 128));
    for (std::size_t n = 0; n < kept; ++n) {
        ASSERT_TRUE(history.undo(image, applied));
    }
    // Each undo lowers the screen's number by one, so the oldest kept step leads back to screens -
    // kept. This shows that the dropped steps were the earliest ones.
    EXPECT_TRUE(image == numberedScreen(screens - static_cast<int>(kept)));
    EXPECT_FALSE(history.undo(image, applied));
    ASSERT_TRUE(history.redo(image, applied));
    EXPECT_TRUE(image == numberedScreen(screens - static_cast<int>(kept) + 1));
}

TEST_F(EditHistoryTest, SmallStepsUnderTheBudgetAreAllKept)
{
    constexpr int Steps = 30'000;
    // The value starts at 1 because 0 would equal the blank cell and make no step. It reaches
    // 29,999 / 768 + 1 = 40, so the byte does not wrap.
    for (int n = 0; n < Steps; ++n) {
        // Each pass over the 768 cells writes another value.
        edit(EditKind::Invert, {n % 32, (n / 32) % 24},
             cellOf(static_cast<std::uint8_t>(n / 768 + 1), 0x38));
    }

    EXPECT_EQ(history.stepsToUndo(), static_cast<std::size_t>(Steps));
    EXPECT_LT(history.heldBytes(), EditHistory::MemoryBudget);
}

}  // namespace

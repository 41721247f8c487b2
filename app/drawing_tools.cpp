// SPDX-License-Identifier: GPL-2.0-or-later
// The drawing tools: each gesture from press to release changes the image (or, for the
// shapes, a preview of it) and ends as one step of the history.
#include "app/drawing_tools.h"

#include "display/cell_rendering.h"
#include "display/control_panel.h"
#include "display/display_layout.h"
#include "display/font5x7.h"
#include "display/screen_look.h"
#include "platform/mouse_driver.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

// Turns pointer passes and typed keys into changes of the image, each finished gesture or key
// handed to the history as one step. takePointer watches the buttons and drives a gesture through
// begin, drag and finish, or cancel; these call the press, drag and release hooks of the chosen
// entry in Tools. The hooks get a Step and mark the cells they touch, which showCells then
// redraws. Pen, Fill and Paint change the image at once, while the shapes draw into a preview copy
// until the release. This state lasts from the press until the gesture ends or, once cancelled,
// until both buttons are up.
struct DrawingTools::Gesture {
    const Tool* tool = nullptr;
    bool cancelled = false;  // the other button cancelled it: waits for both to go up
    bool leftButton = true;  // the button that draws: left sets, right clears
    bool shift = false;      // as last seen, for the shapes' previews
    PixelPoint start;
    PixelPoint last;
    ScreenImage before;   // the image at the press
    ScreenImage preview;  // the shapes: the image as the release would leave it
    ChangedCells changed;
    ChangedCells previewed;  // cells the preview shows, to be drawn again from the image
};

namespace {

// What a hook works with during one pass. The references lead to the live gesture and brush, so a
// hook's changes to them outlast the pass.
struct Step {
    ToolTarget target;
    DrawingTools::Gesture& gesture;
    Brush& brush;
    PixelPoint point;
    bool shift;
    ChangedCells& drawn;  // cells to draw again this pass
};

// Integer division by this gives the cell column: pixel x 20 lies in column 2.
constexpr int CellPixels = 8;

CellPosition cellOf(PixelPoint point)
{
    return {point.x / CellPixels, point.y / CellLines};
}

// The cell of a pixel as a point, for lines drawn over cells.
PixelPoint cellPoint(PixelPoint pixel)
{
    return {pixel.x / CellPixels, pixel.y / CellLines};
}

// The pen's first field is true for the left button, which sets pixels, and false for the right,
// which clears them.
PixelPen penOf(const Step& step)
{
    return {step.gesture.leftButton, step.brush};
}

// Keeps two records with different lifetimes: gesture.changed grows over the whole gesture and
// goes to the history, while drawn covers this pass only. A hook that changes the image must come
// through here, or its cells are missing from both.
void drawnInImage(Step& step, const ChangedCells& changed)
{
    changed.forEach([&](int column, int row) {
        step.gesture.changed.mark(column, row);
        step.drawn.mark(column, row);
    });
}

// Pen: the pixel of the press, then a line from each position to the next.
void penPress(Step& step)
{
    ChangedCells changed;
    plotPixel(step.target.image, step.point, penOf(step), changed);
    drawnInImage(step, changed);
}

// Joins the last position to this one, so a pointer that jumps several pixels between two passes
// leaves no gap.
void penDrag(Step& step)
{
    ChangedCells changed;
    drawLine(step.target.image, step.gesture.last, step.point, penOf(step), changed);
    drawnInImage(step, changed);
}

void fillPress(Step& step)
{
    ChangedCells changed;
    floodFill(step.target.image, step.point, penOf(step), changed);
    drawnInImage(step, changed);
}

// Paint: the left button gives each cell the pointer passes the brush; the right takes
// the brush from the cell under the pointer.
void paintAlong(Step& step, PixelPoint from)
{
    ChangedCells changed;
    forEachLinePoint(cellPoint(from), cellPoint(step.point), [&](PixelPoint cell) {
        paintCell(step.target.image, cell.x, cell.y, step.brush, changed);
    });
    drawnInImage(step, changed);
}

void paintPress(Step& step)
{
    // Taking the brush from a cell leaves the image alone, so no cell is marked. The assignment
    // goes through the reference into the tools' own brush, and begin shows it afterwards.
    if (!step.gesture.leftButton) {
        const CellPosition cell = cellOf(step.point);
        step.brush = Brush::of(
            step.target.image
                .attributes[static_cast<std::size_t>(cellAttributeIndex(cell.column, cell.row))]);
        return;
    }
    paintAlong(step, step.point);
}

void paintDrag(Step& step)
{
    if (step.gesture.leftButton) {
        paintAlong(step, step.gesture.last);
    }
}

void drawShape(ToolKind kind, ScreenImage& image, PixelPoint from, PixelPoint to, bool filled,
               const PixelPen& pen, ChangedCells& changed)
{
    switch (kind) {
    case ToolKind::Line: drawLine(image, from, to, pen, changed); return;
    case ToolKind::Box: drawBox(image, from, to, filled, pen, changed); return;
    case ToolKind::Ellipse: drawEllipse(image, from, to, filled, pen, changed); return;
    default: return;
    }
}

// The shapes: the preview follows the pointer; only the release changes the image.
void shapePreview(Step& step, ToolKind kind)
{
    DrawingTools::Gesture& gesture = step.gesture;
    // The cells of the previous preview must be redrawn too, as the new shape may no longer cover
    // them; a box pulled smaller would otherwise leave its old outline on the display.
    gesture.previewed.forEach([&](int column, int row) { step.drawn.mark(column, row); });
    // Each preview starts from the untouched image, so earlier positions of the shape do not pile
    // up.
    gesture.preview = step.target.image;
    ChangedCells shown;
    drawShape(kind, gesture.preview, gesture.start, step.point, step.shift, penOf(step), shown);
    gesture.previewed = shown;
    shown.forEach([&](int column, int row) { step.drawn.mark(column, row); });
}

// Repeats the last preview's drawing, this time in the image itself. The cells of the preview are
// marked as well, so that they show the image again.
void shapeRelease(Step& step, ToolKind kind)
{
    DrawingTools::Gesture& gesture = step.gesture;
    gesture.previewed.forEach([&](int column, int row) { step.drawn.mark(column, row); });
    gesture.previewed.clear();
    ChangedCells changed;
    drawShape(kind, step.target.image, gesture.start, step.point, step.shift, penOf(step), changed);
    drawnInImage(step, changed);
}

// A press with Text only moves the cursor, which begin does for it through showCells and
// placeTextCursor.
void textPress(Step&) { }
// Fills the unused hooks, so the callers need no test for null.
void nothing(Step&) { }

}  // namespace

// One entry per tool: what the press, each later position while held, and the release do,
// the name the status line and the history use.
struct DrawingTools::Tool {
    // Equals the entry's index in Tools.
    ToolKind kind;
    const char* name;
    EditKind step;
    bool shape;  // drawn as a preview until the release; the other button cancels it
    void (*press)(Step&);
    void (*drag)(Step&);
    void (*release)(Step&);
};

namespace {

// The shapes' hooks, one pair for each kind.
template <ToolKind Kind> void previewOf(Step& step)
{
    shapePreview(step, Kind);
}
// The table holds plain function pointers, which cannot carry a kind, so the template argument
// supplies it.
template <ToolKind Kind> void releaseOf(Step& step)
{
    shapeRelease(step, Kind);
}

// toolOf uses the ToolKind as the index, so the entries must stand in the order of the
// enumeration. The Select entry serves for its name: takePointer returns before it would begin a
// gesture with it.
constexpr std::array<DrawingTools::Tool, 8> Tools = {{
    {ToolKind::Select, "Select", EditKind::Pixels, false, nothing, nothing, nothing},
    {ToolKind::Pen, "Pen", EditKind::Pen, false, penPress, penDrag, nothing},
    {ToolKind::Line, "Line", EditKind::Line, true, previewOf<ToolKind::Line>,
     previewOf<ToolKind::Line>, releaseOf<ToolKind::Line>},
    {ToolKind::Box, "Box", EditKind::Box, true, previewOf<ToolKind::Box>, previewOf<ToolKind::Box>,
     releaseOf<ToolKind::Box>},
    {ToolKind::Ellipse, "Ellipse", EditKind::Ellipse, true, previewOf<ToolKind::Ellipse>,
     previewOf<ToolKind::Ellipse>, releaseOf<ToolKind::Ellipse>},
    {ToolKind::Fill, "Fill", EditKind::Fill, false, fillPress, nothing, nothing},
    {ToolKind::Text, "Text", EditKind::Text, false, textPress, nothing, nothing},
    {ToolKind::Paint, "Paint", EditKind::Paint, false, paintPress, paintDrag, nothing},
}};

const DrawingTools::Tool& toolOf(ToolKind kind)
{
    return Tools[static_cast<std::size_t>(kind)];
}

// The cells drawn again from the image shown (the preview while a shape is held), then
// the selected cell, which follows the pointer, framed and zoomed.
void showCells(ToolTarget target, const ScreenImage& shown, const ChangedCells& drawn,
               CellPosition follow)
{
    // A copy, because target.selected refers to the editor's own selection and is overwritten
    // below.
    const CellPosition old = target.selected;
    // Redrawing the cell left behind removes its frame. It is skipped when the loop below draws
    // that cell anyway.
    if (!(old == follow) && !drawn.marked(old.column, old.row)) {
        drawCell(shown, old.column, old.row, CellDrawMode::Colour);
    }
    drawn.forEach([&](int column, int row) { drawCell(shown, column, row, CellDrawMode::Colour); });
    target.selected = follow;
    // The frame comes after the cells, as the followed cell may be among those just redrawn.
    drawSelectionFrame(follow.column, follow.row);
    drawCell(shown, follow.column, follow.row, CellDrawMode::Zoom);
}

// Gives one character, so the value must be a single digit; '-' stands for a field that is not
// set.
char fieldText(const std::optional<int>& field)
{
    return field ? static_cast<char>('0' + *field) : '-';
}
char switchText(const std::optional<bool>& field)
{
    return field ? (*field ? '1' : '0') : '-';
}

}  // namespace

// These are defaulted here and not in the header because unique_ptr needs the complete Gesture to
// delete it.
DrawingTools::DrawingTools() = default;
DrawingTools::~DrawingTools() = default;
DrawingTools::DrawingTools(DrawingTools&&) noexcept = default;
DrawingTools& DrawingTools::operator=(DrawingTools&&) noexcept = default;

std::string DrawingTools::statusText() const
{
    if (tool_ != ToolKind::Paint) {
        return toolOf(tool_).name;
    }
    return brushText();
}

// With ink 2, paper 7, bright not set and flash off the text is "Paint I2P7B-F0".
std::string DrawingTools::brushText() const
{
    return std::string("Paint I") + fieldText(brush_.ink) + "P" + fieldText(brush_.paper) + "B" +
        switchText(brush_.bright) + "F" + switchText(brush_.flash);
}

void DrawingTools::choose(ToolKind tool, ToolTarget target)
{
    // An open gesture is settled under its own tool before the tool changes: a shape is dropped,
    // while a pen, fill or paint stroke is already in the image and must still reach the history.
    if (gesture_ && !gesture_->cancelled) {
        if (gesture_->tool->shape) {
            cancel(target);
        } else {
            finish(target, false);
        }
    }
    // A button still held starts nothing with the new tool, since previousLeft_ and previousRight_
    // still count it as down.
    gesture_.reset();
    tool_ = tool;
    // Reads the current look and changes just the brush fields, so that its other settings
    // survive.
    ScreenLook look = screenLook();
    look.brushColumns = tool == ToolKind::Paint;
    look.brush = brush_;
    setScreenLook(look);
    showStatus(statusText().c_str());
    drawCell(target.image, target.selected.column, target.selected.row, CellDrawMode::Zoom);
    if (tool == ToolKind::Text) {
        placeTextCursor(target.selected);
    }
}

// Also true for a cancelled gesture that is waiting for the buttons to go up.
bool DrawingTools::drawing() const
{
    return gesture_ != nullptr;
}

bool DrawingTools::takePointer(ToolTarget target, const ToolPointer& pointer)
{
    // A press is a change from up to down between two passes. The previous states are stored
    // before any return below, so a button pressed elsewhere and dragged into the view is not
    // taken for a new press.
    const bool pressedLeft = pointer.left && !previousLeft_;
    const bool pressedRight = pointer.right && !previousRight_;
    previousLeft_ = pointer.left;
    previousRight_ = pointer.right;
    const bool inView = ScreenViewRegion.holds(pointer.x, pointer.y);

    if (gesture_) {
        Gesture& gesture = *gesture_;
        // The passes are still taken while a button is down, so that the rest of a cancelled
        // gesture does not run the ordinary commands.
        if (gesture.cancelled) {
            if (!pointer.left && !pointer.right) {
                gesture_.reset();
            }
            return true;
        }
        const bool held = gesture.leftButton ? pointer.left : pointer.right;
        const bool other = gesture.leftButton ? pointer.right : pointer.left;
        // Tested before the release, so if the drawing button goes up in the same pass as the
        // other goes down, the shape is cancelled.
        if (gesture.tool->shape && other) {
            cancel(target);
            return true;
        }
        const PixelPoint point = spectrumPixelAt(pointer.x, pointer.y);
        // Shift alone is enough for a drag, because it switches a preview between outline and
        // filled while the pointer rests.
        if (!(point == gesture.last) || pointer.shift != gesture.shift) {
            drag(target, point, pointer.shift);
        }
        // The drag above has already moved gesture.last to the place of the release, and finish
        // ends the shape there.
        if (!held) {
            finish(target, pointer.shift);
            gesture_.reset();
        }
        return true;
    }
    if (tool_ == ToolKind::Select || !inView) {
        return false;
    }
    if (pressedLeft || pressedRight) {
        begin(target, pointer);
    }
    // A button held over the view that was pressed elsewhere does nothing here.
    return pointer.left || pointer.right;
}

void DrawingTools::drag(ToolTarget target, PixelPoint point, bool shift)
{
    Gesture& gesture = *gesture_;
    ChangedCells drawn;
    Step step{target, gesture, brush_, point, shift, drawn};
    // The hook runs before gesture.last is moved on, as the pen and the brush draw from the old
    // position to the new one.
    gesture.tool->drag(step);
    gesture.last = point;
    gesture.shift = shift;
    const CellPosition cell = cellOf(point);
    showCells(target, gesture.tool->shape ? gesture.preview : target.image, drawn, cell);
    if (tool_ == ToolKind::Text) {
        placeTextCursor(cell);
    }
}

void DrawingTools::begin(ToolTarget target, const ToolPointer& pointer)
{
    gesture_ = std::make_unique<Gesture>();
    Gesture& gesture = *gesture_;
    gesture.tool = &toolOf(tool_);
    // When both buttons are down at the press, the left one draws.
    gesture.leftButton = pointer.left;
    gesture.shift = pointer.shift;
    gesture.start = spectrumPixelAt(pointer.x, pointer.y);
    gesture.last = gesture.start;
    // Must be copied before the press hook runs, which for Pen, Fill and Paint already changes the
    // image.
    gesture.before = target.image;
    ChangedCells drawn;
    Step step{target, gesture, brush_, gesture.start, pointer.shift, drawn};
    gesture.tool->press(step);
    const CellPosition cell = cellOf(gesture.start);
    showCells(target, gesture.tool->shape ? gesture.preview : target.image, drawn, cell);
    if (tool_ == ToolKind::Text) {
        placeTextCursor(cell);
    }
    // A right press has just replaced the brush, so the status line and the colour columns need it
    // again.
    if (tool_ == ToolKind::Paint) {
        showBrush(target);
    }
}

// For shapes only: it restores the display and not the image, which a shape leaves untouched until
// its release. Nothing goes to the history, and the gesture stays in place, marked as cancelled.
void DrawingTools::cancel(ToolTarget target)
{
    Gesture& gesture = *gesture_;
    gesture.cancelled = true;
    showCells(target, target.image, gesture.previewed, target.selected);
    gesture.previewed.clear();
}

// Runs the release hook, then records everything since the press as one step. The gesture object
// remains, and the caller must reset it.
void DrawingTools::finish(ToolTarget target, bool shift)
{
    Gesture& gesture = *gesture_;
    ChangedCells drawn;
    Step step{target, gesture, brush_, gesture.last, shift, drawn};
    gesture.tool->release(step);
    target.history.recordGesture(gesture.tool->step, gesture.before, target.image, gesture.changed);
    showCells(target, target.image, drawn, target.selected);
}

bool DrawingTools::typeKey(ToolTarget target, int code)
{
    constexpr int Backspace = 8;
    constexpr int Enter = 13;
    if (tool_ != ToolKind::Text) {
        return false;
    }
    CellPosition cell = target.selected;
    const CellPosition last{ScreenColumns - 1, ScreenRows - 1};
    // Each key taken is recorded as a step of its own, against this copy.
    ScreenImage before = target.image;
    ChangedCells changed;
    if (code == Enter) {
        // Returns to the column where the cursor was last placed. On the last row the cursor goes
        // back to that column without moving down.
        cell = {textLineStart_, std::min(cell.row + 1, ScreenRows - 1)};
    } else if (code == Backspace) {
        // Steps back first, from column 0 to the end of the row above, and then clears the cell it
        // arrives at. In the top left cell there is nowhere to go, so that cell itself is cleared.
        if (cell.column > 0) {
            --cell.column;
        } else if (cell.row > 0) {
            cell = {ScreenColumns - 1, cell.row - 1};
        }
        writeGlyph(target.image, cell.column, cell.row, {}, brush_, changed);
    } else if (code >= FontFirstCode && code <= FontLastCode) {
        // Zeroed first, so any row the font does not supply stays blank.
        GlyphRowBytes glyph{};
        // The glyphs lie one after another, FontGlyphRows entries each: the third character starts
        // at index 2 * FontGlyphRows.
        const auto first = static_cast<std::size_t>((code - FontFirstCode) * FontGlyphRows);
        std::copy_n(&Font5x7[first], FontGlyphRows, glyph.begin());
        writeGlyph(target.image, cell.column, cell.row, glyph, brush_, changed);
        // In the last cell the cursor stays, and the next character replaces this one. Elsewhere a
        // full row goes on at column 0 of the next, not at textLineStart_.
        if (!(cell == last)) {
            cell = cell.column + 1 < ScreenColumns ? CellPosition{cell.column + 1, cell.row}
                                                   : CellPosition{0, cell.row + 1};
        }
    } else {
        // Nothing has been changed at this point, so the caller may use the key for something
        // else.
        return false;
    }
    target.history.recordGesture(EditKind::Text, before, target.image, changed);
    showCells(target, target.image, changed, cell);
    return true;
}

// Only the column is kept, as the start of the line for Enter; the cursor itself is the selected
// cell. Typing does not come through here, so the start holds while the text grows.
void DrawingTools::placeTextCursor(const CellPosition& cell)
{
    textLineStart_ = cell.column;
}

void DrawingTools::pickBrushColour(bool paper, int colour)
{
    std::optional<int>& field = paper ? brush_.paper : brush_.ink;
    // Picking the colour a field already has unsets it: with ink 2, picking 2 leaves the ink unset
    // and picking 5 makes it 5. An unset field equals no colour, so it takes the one picked.
    field = field == colour ? std::nullopt : std::optional<int>(colour);
}

// Changes the brush alone; the caller follows with showBrush to make it visible.
void DrawingTools::cycleBrushBright()
{
    brush_.bright = nextSwitch(brush_.bright);
}

void DrawingTools::cycleBrushFlash()
{
    brush_.flash = nextSwitch(brush_.flash);
}

void DrawingTools::showBrush(ToolTarget target) const
{
    // Lets callers show the brush without first checking which tool is chosen.
    if (tool_ != ToolKind::Paint) {
        return;
    }
    ScreenLook look = screenLook();
    look.brush = brush_;
    setScreenLook(look);
    showStatus(statusText().c_str());
    drawCell(target.image, target.selected.column, target.selected.row, CellDrawMode::Zoom);
}

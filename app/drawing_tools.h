// SPDX-License-Identifier: GPL-2.0-or-later
// The drawing tools on the whole screen view (Pen, Line, Box, Ellipse, Fill, Text, Paint),
// one table entry each with what a press, a drag and a release do, and the brush.
#pragma once

#include "model/brush.h"
#include "model/changed_cells.h"
#include "model/edit_history.h"
#include "model/screen_drawing.h"
#include "model/screen_image.h"

#include <memory>
#include <string>

// Select is the specified behaviour of the screen view; the others are the tools.
enum class ToolKind { Select, Pen, Line, Box, Ellipse, Fill, Text, Paint };

// What the tools work on: the editor's image, history and selected cell.
struct ToolTarget {
    ScreenImage& image;
    EditHistory& history;
    CellPosition& selected;
};

// The pointer of one pass, in display pixels, with its buttons and Shift.
struct ToolPointer {
    int x = 0;
    int y = 0;
    bool left = false;
    bool right = false;
    bool shift = false;
};

class DrawingTools {
public:
    DrawingTools();
    ~DrawingTools();
    DrawingTools(DrawingTools&&) noexcept;
    DrawingTools& operator=(DrawingTools&&) noexcept;

    ToolKind tool() const { return tool_; }
    // The tool's name as the status line shows it (Paint with the brush).
    std::string statusText() const;
    // The brush's four fields as the status line shows them.
    std::string brushText() const;
    // Chooses the tool: a gesture in progress is cancelled, the status line names it and
    // the colour columns show the brush while Paint is chosen.
    void choose(ToolKind tool, ToolTarget target);

    // One pass of the pointer: true when the tools took it, so that the specified
    // commands do not run with it (a gesture in progress, or a press on the screen view
    // while a tool is chosen).
    bool takePointer(ToolTarget target, const ToolPointer& pointer);
    bool drawing() const;

    // A key while Text is chosen: a character writes its glyph, Backspace and Enter move;
    // true when the key was taken.
    bool typeKey(ToolTarget target, int code);
    // Where typing goes on from, after the cursor moved by a click or a cursor key.
    void placeTextCursor(const CellPosition& cell);

    Brush& brush() { return brush_; }
    const Brush& brush() const { return brush_; }
    // The colour columns and BRIGHT while Paint is chosen.
    void pickBrushColour(bool paper, int colour);
    void cycleBrushBright();
    void cycleBrushFlash();
    // Shows the brush on the status line and in the colour columns, while Paint is chosen.
    void showBrush(ToolTarget target) const;

    struct Gesture;
    struct Tool;

private:
    void begin(ToolTarget target, const ToolPointer& pointer);
    void cancel(ToolTarget target);
    void drag(ToolTarget target, PixelPoint point, bool shift);
    void finish(ToolTarget target, bool shift);

    ToolKind tool_ = ToolKind::Select;
    Brush brush_;
    std::unique_ptr<Gesture> gesture_;
    bool previousLeft_ = false;
    bool previousRight_ = false;
    int textLineStart_ = 0;
};

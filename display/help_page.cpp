// SPDX-License-Identifier: GPL-2.0-or-later
// The help page: dotted text on black over the screen view.
#include "display/help_page.h"

#include "display/colour_mapping.h"
#include "display/display_layout.h"
#include "display/text.h"
#include "platform/graphics_surface.h"

#include <array>
#include <string>

namespace {

// Holds the help page's text and paints it over the screen view. drawHelpPage blanks the view,
// then walks the same array that helpPageLines hands out, one entry per row. The array size must
// match the strings: a thirty-first would not compile, and a missing one would leave an empty row
// at the end.
constexpr std::array<std::string_view, 30> Lines = {
    "TAPIX: KEYS, TOOLS AND THE MOUSE",
    "Any key or click closes this page.",
    "",
    "F1   this page",
    "F2   Select: the left button on the screen selects the cell",
    "F3   Pen        F4   Line",
    "F5   Box        F6   Ellipse (Shift held at release: filled)",
    "F7   Fill: the region of the clicked pixel's value",
    "F8   Text: a click puts the cursor, keys type, Backspace, Enter;",
    "     ESC goes back to Select",
    "F9   Paint attributes with the brush",
    "F10  cell grid on/off          F11  Spectrum colours on/off",
    "F12  show FLASH on/off         Shift+F12  the brush's flash",
    "Cursor keys  move the selected cell (in Text: the text cursor)",
    "",
    "Drawing tools: the left button sets pixels, the right clears them.",
    "Line, Box, Ellipse: press, drag, release; the other button cancels.",
    "Each drawn cell takes the brush's fields that are not kept.",
    "Paint: PAPER, INK and BRIGHT set the brush (a second click on the",
    "  brush's colour keeps that field); the left button paints cells,",
    "  the right button takes the brush from the cell under it.",
    "",
    "Zoom view: left sets, right clears a pixel of the selected cell.",
    "PAPER and INK columns: the selected cell's colours.",
    "B BRIGHT  I INVERT  C COPY  P PASTE  S SAVE  Z sprite listing",
    "W or a click on the title: black and white for a second",
    "Ctrl+Z undo  Ctrl+Y redo  (each stroke or shape is one step)",
    "ESC quits; with unsaved work press it twice.",
    "The ticker: a click stops or starts it.",
    "A file dropped on the window opens as one undoable step.",
};

constexpr int MarginX = 8;
constexpr int FirstLineY = ScreenViewTop + 8;
// Glyphs are 7 dots high at scale 1, which leaves 5 blank pixels between rows; the thirtieth row
// starts 8 + 29 * 12 = 356 pixels below the view's top.
constexpr int LineSpacing = 12;
constexpr int HeadingColour = PcWhite;
constexpr int BodyColour = PcLightGrey;

}  // namespace

std::span<const std::string_view> helpPageLines()
{
    // The span points into a constant array with static lifetime, so callers may keep it.
    return Lines;
}

void drawHelpPage()
{
    setColour(PcBlack);
    drawRectangle(RectangleFilled, ScreenViewLeft, ScreenViewTop, ScreenViewRight,
                  ScreenViewBottom);
    int y = FirstLineY;
    for (std::size_t i = 0; i < Lines.size(); ++i) {
        setColour(i == 0 ? HeadingColour : BodyColour);
        // drawText reads up to a terminating zero, which a string_view does not promise; the
        // temporary string adds one and lives until the call returns. An empty entry draws
        // nothing, yet y still advances.
        drawText(ScreenViewLeft + MarginX, y, std::string(Lines[i]).c_str(), 1);
        y += LineSpacing;
    }
}

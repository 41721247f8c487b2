// SPDX-License-Identifier: GPL-2.0-or-later
// The control panel: hint, colour captions, the five buttons with their highlight, and
// the status line.
#include "display/control_panel.h"

#include "display/colour_mapping.h"
#include "display/display_layout.h"
#include "display/font5x7.h"
#include "display/text.h"
#include "platform/graphics_surface.h"
#include "platform/timing.h"

#include <array>
#include <cstddef>
#include <string>

namespace {

constexpr int CaptionScale = 1;
constexpr int LabelScale = 2;
constexpr int StatusScale = 1;
constexpr int HighlightMs = 200;

constexpr int HintColour = PcWhite;
constexpr int PanelColour = PcYellow;
constexpr int HighlightColour = PcWhite;
constexpr int StatusColour = PcLightGrey;

// The inset keeps this rectangle two pixels inside the outline, so drawing it again in black
// erases it without touching the button's frame: BRIGHT, outlined 528,296 to 638,328, gets 530,298
// to 636,326.
void drawHighlight(const ButtonGeometry& button, int colour)
{
    setColour(colour);
    drawRectangle(RectangleOutline, button.left + ButtonHighlightInset,
                  button.top + ButtonHighlightInset, button.right - ButtonHighlightInset,
                  button.bottom - ButtonHighlightInset);
}

}  // namespace

void drawControlPanel()
{
    setColour(HintColour);
    drawText(Hint.x, Hint.y, Hint.text, CaptionScale);
    // Set once for both loops below, captions and buttons alike.
    setColour(PanelColour);
    for (const Caption& caption : ColumnCaptions) {
        drawText(caption.x, caption.y, caption.text, CaptionScale);
    }
    for (const ButtonGeometry& button : Buttons) {
        drawRectangle(RectangleOutline, button.left, button.top, button.right, button.bottom);
        drawText(button.labelX, button.labelY, button.label, LabelScale);
    }
}

void pressButton(PanelButton button, const std::function<bool()>& action)
{
    const ButtonGeometry& geometry = buttonGeometry(button);
    drawHighlight(geometry, HighlightColour);
    // An empty function counts as completed; the test comes first because calling an empty
    // std::function throws.
    const bool completed = !action || action();
    // The wait follows the action, so the highlight lasts for the action's own time plus
    // HighlightMs.
    if (completed) {
        delayMs(HighlightMs);
    }
    // Runs on both outcomes, and leaves black as the current colour, so whatever draws next must
    // set its own.
    drawHighlight(geometry, PcBlack);
}

// The text must not be null, as std::string is built from it.
void showStatus(const char* text)
{
    // The blanks clear what a longer text left.
    std::string line(text);
    // Pads but never cuts: five characters gain eleven blanks, while sixteen or more pass
    // unchanged.
    if (line.size() < static_cast<std::size_t>(StatusCharacters)) {
        line.resize(static_cast<std::size_t>(StatusCharacters), ' ');
    }
    setColour(StatusColour);
    drawText(StatusX, StatusY, line.c_str(), StatusScale);
}

// The control panel: hint, colour captions, the five buttons with their highlight, and
// the status line.
#include "display/control_panel.h"

#include "display/colour_mapping.h"
#include "display/display_layout.h"
#include "display/text.h"
#include "platform/graphics_surface.h"
#include "platform/timing.h"

#include <array>
#include <cstddef>

namespace {

constexpr int CaptionScale = 1;
constexpr int LabelScale = 2;
constexpr int StatusScale = 1;
constexpr int HighlightInset = 2;
constexpr int HighlightMs = 200;

constexpr int HintColour = PcWhite;
constexpr int PanelColour = PcYellow;
constexpr int HighlightColour = PcWhite;
constexpr int StatusColour = PcLightGrey;

struct Caption {
    const char* text;
    int x, y;
};

constexpr Caption Hint = {"<- Click there first", 515, 80};
constexpr std::array<Caption, 2> ColumnCaptions = {{
    {"PAPER", 537, 149},
    {"INK", 607, 149},
}};

// In the order of PanelButton; neighbours share their horizontal edge.
constexpr std::array<ButtonGeometry, 5> Buttons = {{
    {"BRIGHT", 528, 296, 638, 328, 549, 307},
    {"INVERT", 528, 328, 638, 360, 549, 339},
    {"COPY", 528, 360, 638, 392, 561, 371},
    {"PASTE", 528, 392, 638, 424, 555, 403},
    {"SAVE", 528, 424, 638, 456, 561, 435},
}};

void drawHighlight(const ButtonGeometry& button, int colour)
{
    setColour(colour);
    drawRectangle(RectangleOutline, button.left + HighlightInset, button.top + HighlightInset,
                  button.right - HighlightInset, button.bottom - HighlightInset);
}

}  // namespace

const ButtonGeometry& buttonGeometry(PanelButton button)
{
    return Buttons[static_cast<std::size_t>(button)];
}

void drawControlPanel()
{
    setColour(HintColour);
    drawText(Hint.x, Hint.y, Hint.text, CaptionScale);
    setColour(PanelColour);
    for (const Caption& caption : ColumnCaptions) {
        drawText(caption.x, caption.y, caption.text, CaptionScale);
    }
    for (const ButtonGeometry& button : Buttons) {
        drawRectangle(RectangleOutline, button.left, button.top, button.right, button.bottom);
        drawText(button.labelX, button.labelY, button.label, LabelScale);
    }
}

void flashButton(PanelButton button, bool (*action)())
{
    const ButtonGeometry& geometry = buttonGeometry(button);
    drawHighlight(geometry, HighlightColour);
    const bool completed = action == nullptr || action();
    if (completed) {
        delayMs(HighlightMs);
    }
    drawHighlight(geometry, PcBlack);
}

void showStatus(const char* text)
{
    setColour(StatusColour);
    drawText(StatusX, StatusY, text, StatusScale);
}

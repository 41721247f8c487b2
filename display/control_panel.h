// The control panel: hint, colour captions, the five buttons with their highlight,
// and the status line.
#pragma once

enum class PanelButton { Bright, Invert, Copy, Paste, Save };

struct ButtonGeometry {
    const char* label;
    int left, top, right, bottom;  // outline
    int labelX, labelY;
};

const ButtonGeometry& buttonGeometry(PanelButton button);

void drawControlPanel();
// Highlights the button, runs the action, waits 200 ms and turns the highlight off.
// An action that returns false ends at once: no wait, the highlight off.
void flashButton(PanelButton button, bool (*action)());
// The text in colour 7 on the status line.
void showStatus(const char* text);

// SPDX-License-Identifier: GPL-2.0-or-later
// The editor's state for one run of the program: what is edited, what the loop keeps
// between passes, and the input of the pass under way. Every command receives it.
#pragma once

#include "app/drawing_tools.h"
#include "display/ticker.h"
#include "input/mouse.h"
#include "model/edit_history.h"
#include "model/screen_image.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

// Waiting shows the logo until the first click or key; then the ticker runs or stands.
enum class TickerRunState { Waiting, Running, Stopped };

// What the pointer and keys can do (app/tool.h); the tool of the screen view at start.
struct Tool;
extern const Tool SelectTool;

// A button as the pass read it, and the tools its press reached, for their release.
struct ButtonGesture {
    bool held = false;
    bool wentDown = false;  // this pass
    std::vector<const Tool*> pressedTools;
};

struct Session {
    // Allocated at start-up.
    std::unique_ptr<ScreenImage> screenImage;
    CellClipboard cellClipboard;
    EditHistory editHistory;
    CellPosition selectedCell;
    // The file the open screen came from; empty for the blank screen.
    std::string openScreenName;
    // The number of the next saved .scr or .spr file.
    int fileCounter = 1;

    TickerRunState tickerRunState = TickerRunState::Waiting;
    Ticker ticker;

    // The tool the left button uses on the screen view.
    const Tool* currentTool = &SelectTool;
    // The drawing tools chosen with the function keys, and the brush; while one is
    // chosen it takes the pointer on the screen view before the table does.
    DrawingTools drawing;
    // The screen as last saved with S, or as opened: unsaved work is what differs from it.
    std::unique_ptr<ScreenImage> savedImage;
    // When the unsaved-work prompt was shown; -1 while it waits for no answer.
    std::int64_t quitAskedAt = -1;
    bool helpShown = false;
    // A click closed the help page: the buttons do nothing until they are up again.
    bool helpClosedByClick = false;
    // When flashing cells last swapped ink and paper.
    std::int64_t flashPhaseAt = 0;

    // Built once the command line is read: resetting the driver opens the window system,
    // which a question about the program must neither need nor touch.
    std::optional<Mouse> theMouse;

    // The pass's input: the key read (0 for none) and the pointer in display pixels.
    int keyCode = 0;
    // The key as typed (not upper-cased), and an extended key's scan code (else 0).
    int typedCode = 0;
    int extendedCode = 0;
    int pointerX = 0;
    int pointerY = 0;
    ButtonGesture leftButton;
    ButtonGesture rightButton;
};

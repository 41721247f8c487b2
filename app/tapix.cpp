// SPDX-License-Identifier: GPL-2.0-or-later
// Tapix, a ZX Spectrum screen editor: start-up, the main loop with its command dispatch,
// and shutdown.
#include "app/tapix.h"

#include "app/command_line.h"
#include "app/drawing_tools.h"

#include "codecs/input_decoding.h"
#include "display/cell_rendering.h"
#include "display/colour_columns.h"
#include "display/control_panel.h"
#include "display/display_layout.h"
#include "display/help_page.h"
#include "display/screen_look.h"
#include "display/text.h"
#include "display/ticker.h"
#include "display/title.h"
#include "input/mouse.h"
#include "model/edit_history.h"
#include "model/screen_file.h"
#include "model/screen_image.h"
#include "platform/console.h"
#include "platform/graphics_surface.h"
#include "platform/keyboard.h"
#include "platform/signals.h"
#include "platform/timing.h"
#include "platform/window.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>
#include <string>

std::unique_ptr<ScreenImage> screenImage;
CellClipboard cellClipboard;

namespace {

// Waiting shows the logo until the first click or key; then the ticker runs or stands.
enum class TickerRunState { Waiting, Running, Stopped };

constexpr int PixelEditWait = 100;
constexpr int ColourPickWait = 200;
constexpr int TickerSwitchWait = 300;
constexpr int PreviewWait = 1000;
constexpr int SavedStatusWait = 200;
constexpr int UndoKey = KeyCtrlZ;
constexpr int RedoKey = KeyCtrlY;

using Cell = CellPosition;

// The unsaved-work prompt waits this long for the second ESC or close request.
constexpr std::int64_t QuitAnswerMs = 3000;
// FLASH swaps ink and paper every 16 frames of 50 Hz.
constexpr std::int64_t FlashPhaseMs = 320;

// The PC scan codes of the extended keys that do something.
constexpr int KeyF1 = 59;
constexpr int KeyF2 = 60;
constexpr int KeyF9 = 67;
constexpr int KeyF10 = 68;
constexpr int KeyF11 = 133;
constexpr int KeyF12 = 134;
constexpr int KeyShiftF12 = 136;
constexpr int KeyUp = 72;
constexpr int KeyDown = 80;
constexpr int KeyLeft = 75;
constexpr int KeyRight = 77;

// The loop's state.
TickerRunState tickerRunState = TickerRunState::Waiting;
Cell selectedCell;
int keyCode = 0;
// The pass's key as typed (not upper-cased), and an extended key's scan code (else 0).
int typedCode = 0;
int extendedCode = 0;
int pointerX = 0;
int pointerY = 0;
EditHistory editHistory;
// The file the open screen came from; empty for the blank screen.
std::string openScreenName;
// The screen as last saved with S, or as opened: unsaved work is what differs from it.
std::unique_ptr<ScreenImage> savedImage;
// When the unsaved-work prompt was shown; -1 when it is not waiting for an answer.
std::int64_t quitAskedAt = -1;
std::unique_ptr<DrawingTools> tools;
bool helpShown = false;
// A click closed the help page: the buttons are ignored until they are up again.
bool helpClosedByClick = false;
std::int64_t flashPhaseAt = 0;

ToolTarget toolTarget()
{
    return {*screenImage, editHistory, selectedCell};
}

bool unsavedWork()
{
    return !(*screenImage == *savedImage);
}

bool anyCellFlashes()
{
    return std::any_of(screenImage->attributes.begin(), screenImage->attributes.end(),
                       [](std::uint8_t attribute) { return (attribute & AttributeFlash) != 0; });
}

bool pointerIn(const Region& region)
{
    return region.holds(pointerX, pointerY);
}

// Pixel (b, k) of the selected cell under the pointer in the zoom view.
int zoomBit()
{
    return (pointerX - ZoomViewLeft) / ZoomScale;
}
int zoomLine()
{
    return (pointerY - ZoomViewTop) / ZoomScale;
}

void refreshSelectedCell()
{
    drawCell(*screenImage, selectedCell.column, selectedCell.row, CellDrawMode::Zoom);
    drawCell(*screenImage, selectedCell.column, selectedCell.row, CellDrawMode::Colour);
    drawSelectionFrame(selectedCell.column, selectedCell.row);
}

// A save that failed says so on the status line, and with its reason on standard error.
bool showSaved(const SaveResult& saved)
{
    if (!saved.written) {
        showStatus((saved.fileName + " failed!").c_str());
        writeErrorLine(
            ("tapix: cannot save '" + printableFileName(saved.fileName) + "': " + saved.reason)
                .c_str());
        return false;
    }
    showStatus((saved.fileName + " saved!").c_str());
    return true;
}

// Runs the edit on the selected cell and keeps what it changed as a step.
template <typename Edit> void editSelectedCell(EditKind kind, Edit edit)
{
    const EditedCell cell{selectedCell.column, selectedCell.row};
    const CellState before = cellState(*screenImage, cell.column, cell.row);
    edit(*screenImage, cell.column, cell.row);
    editHistory.recordCellEdit(kind, cell, before, cellState(*screenImage, cell.column, cell.row));
}

void setPixelUnderPointer(int value)
{
    editSelectedCell(EditKind::Pixels, [value](ScreenImage& image, int column, int row) {
        setCellPixel(image, column, row, zoomBit(), zoomLine(), value);
    });
}

// The window title names the open screen's file.
void showScreenName()
{
    const std::size_t slash = openScreenName.rfind('/');
    const std::string title = openScreenName.empty()
        ? "Tapix"
        : "Tapix - " + openScreenName.substr(slash == std::string::npos ? 0 : slash + 1);
    setWindowTitle(title.c_str());
}

// The commands, each run with the pointer and key of the pass.

void switchTicker()
{
    tickerRunState = tickerRunState == TickerRunState::Running ? TickerRunState::Stopped
                                                               : TickerRunState::Running;
    delayMs(TickerSwitchWait);
}

void selectCell()
{
    drawCell(*screenImage, selectedCell.column, selectedCell.row, CellDrawMode::Colour);
    selectedCell = {(pointerX - ScreenViewLeft) / CellViewSize,
                    (pointerY - ScreenViewTop) / CellViewSize};
    drawSelectionFrame(selectedCell.column, selectedCell.row);
    drawCell(*screenImage, selectedCell.column, selectedCell.row, CellDrawMode::Zoom);
}

void setZoomPixel()
{
    setPixelUnderPointer(1);
    refreshSelectedCell();
    delayMs(PixelEditWait);
}

void pickColour()
{
    const int colour = (pointerY - ColourColumnsRegion.top) / SwatchHeight;
    if (tools->tool() == ToolKind::Paint) {
        tools->pickBrushColour(pointerX < InkColumnLeft, colour);
        tools->showBrush(toolTarget());
        delayMs(ColourPickWait);
        return;
    }
    if (pointerX < InkColumnLeft) {
        editSelectedCell(EditKind::Paper, [colour](ScreenImage& image, int column, int row) {
            setCellPaper(image, column, row, colour);
        });
    } else {
        editSelectedCell(EditKind::Ink, [colour](ScreenImage& image, int column, int row) {
            setCellInk(image, column, row, colour);
        });
    }
    refreshSelectedCell();
    delayMs(ColourPickWait);
}

void pressBright()
{
    pressButton(PanelButton::Bright, [] {
        if (tools->tool() == ToolKind::Paint) {
            tools->cycleBrushBright();
            tools->showBrush(toolTarget());
            return true;
        }
        editSelectedCell(EditKind::Bright, toggleCellBright);
        refreshSelectedCell();
        return true;
    });
}

void pressInvert()
{
    pressButton(PanelButton::Invert, [] {
        editSelectedCell(EditKind::Invert, invertCell);
        refreshSelectedCell();
        return true;
    });
}

void pressCopy()
{
    pressButton(PanelButton::Copy, [] {
        copyCell(*screenImage, selectedCell.column, selectedCell.row, cellClipboard);
        return true;
    });
}

void pressPaste()
{
    pressButton(PanelButton::Paste, [] {
        editSelectedCell(EditKind::Paste, [](ScreenImage& image, int column, int row) {
            pasteCell(image, column, row, cellClipboard);
        });
        refreshSelectedCell();
        return true;
    });
}

void pressSave()
{
    pressButton(PanelButton::Save, [] {
        if (!showSaved(saveScreenFile(*screenImage))) {
            return false;
        }
        *savedImage = *screenImage;
        return true;
    });
}

void previewBlackWhite()
{
    showStatus("Temporarily B/W");
    redrawScreenView(*screenImage, CellDrawMode::BlackWhite);
    delayMs(PreviewWait);
    showStatus("     Color     ");
    redrawScreenView(*screenImage, CellDrawMode::Colour);
}

void writeSpriteListing()
{
    if (showSaved(saveSpriteListing(*screenImage))) {
        delayMs(SavedStatusWait);
    }
}

enum class Trigger {
    ClickOnly,     // no key, the pointer in the region (the left button is held)
    KeyOrPointer,  // the key, or the pointer in the region whatever the buttons
    KeyOnly,
};

struct Command {
    Trigger trigger;
    int key;
    Region region;
    void (*run)();

    bool matches() const
    {
        switch (trigger) {
        case Trigger::ClickOnly: return keyCode == 0 && pointerIn(region);
        case Trigger::KeyOrPointer: return keyCode == key || pointerIn(region);
        case Trigger::KeyOnly: return keyCode == key;
        }
        return false;
    }
};

constexpr Region NoRegion{0, 0, 0, 0};

// Tested in this order, each on its own: one pass may run several.
constexpr Command Commands[] = {
    {Trigger::ClickOnly, 0, TickerRegion, switchTicker},
    {Trigger::ClickOnly, 0, ScreenViewRegion, selectCell},
    {Trigger::ClickOnly, 0, ZoomViewRegion, setZoomPixel},
    {Trigger::ClickOnly, 0, ColourColumnsRegion, pickColour},
    {Trigger::KeyOrPointer, 'B', buttonRegion(buttonGeometry(PanelButton::Bright)), pressBright},
    {Trigger::KeyOrPointer, 'I', buttonRegion(buttonGeometry(PanelButton::Invert)), pressInvert},
    {Trigger::KeyOrPointer, 'C', buttonRegion(buttonGeometry(PanelButton::Copy)), pressCopy},
    {Trigger::KeyOrPointer, 'P', buttonRegion(buttonGeometry(PanelButton::Paste)), pressPaste},
    {Trigger::KeyOrPointer, 'S', buttonRegion(buttonGeometry(PanelButton::Save)), pressSave},
    {Trigger::KeyOrPointer, 'W', TitleRegion, previewBlackWhite},
    {Trigger::KeyOnly, 'Z', NoRegion, writeSpriteListing},
};

// Reads at most one key into keyCode: 0 when none is waiting or the key was an extended
// one, ESC as it is, any other code upper-cased.
void readKeyCode()
{
    keyCode = 0;
    typedCode = 0;
    extendedCode = 0;
    if (!keyWaiting()) {
        return;
    }
    const int code = readKey();
    if (code == ExtendedKeyPrefix) {
        // Its scan code must not act as a letter.
        if (keyWaiting()) {
            extendedCode = readKey();
        }
        return;
    }
    typedCode = code;
    keyCode = upperCaseKey(code);
}

void clearPixelUnderPointer()
{
    theMouse.hideCursor();
    if (pointerIn(ZoomViewRegion)) {
        setPixelUnderPointer(0);
        refreshSelectedCell();
        delayMs(PixelEditWait);
    }
    theMouse.showCursor();
}

// How the status line names a step undone or redone.
const char* stepName(EditKind kind)
{
    switch (kind) {
    case EditKind::Pixels: return "Pixels";
    case EditKind::Paper: return "Paper";
    case EditKind::Ink: return "Ink";
    case EditKind::Bright: return "BRIGHT";
    case EditKind::Invert: return "INVERT";
    case EditKind::Paste: return "PASTE";
    case EditKind::Screen: return "Drop";
    case EditKind::Pen: return "Pen";
    case EditKind::Line: return "Line";
    case EditKind::Box: return "Box";
    case EditKind::Ellipse: return "Ellipse";
    case EditKind::Fill: return "Fill";
    case EditKind::Text: return "Text";
    case EditKind::Paint: return "Paint";
    }
    return "";
}

// Ctrl+Z undoes, Ctrl+Y redoes: the window shows the image as the step left it (undone
// or done again), with the step's cell selected; a whole screen keeps the selection.
void stepThroughHistory(bool undo)
{
    theMouse.hideCursor();
    AppliedStep applied;
    if (!(undo ? editHistory.undo(*screenImage, applied)
               : editHistory.redo(*screenImage, applied))) {
        showStatus(undo ? "Nothing to undo" : "Nothing to redo");
        theMouse.showCursor();
        return;
    }
    if (applied.kind == EditKind::Screen) {
        openScreenName = applied.screenName;
        showScreenName();
        redrawScreenView(*screenImage, CellDrawMode::Colour);
    } else {
        // The old selection loses its frame; every changed cell shows what it holds now.
        drawCell(*screenImage, selectedCell.column, selectedCell.row, CellDrawMode::Colour);
        for (const EditedCell& cell : applied.cells) {
            drawCell(*screenImage, cell.column, cell.row, CellDrawMode::Colour);
        }
        selectedCell = {applied.lastCell.column, applied.lastCell.row};
    }
    refreshSelectedCell();
    showStatus((std::string(stepName(applied.kind)) + (undo ? " undone!" : " redone!")).c_str());
    theMouse.showCursor();
}

// A file dropped on the window opens as the command line's does, as one step; one that
// cannot be read changes nothing.
void openDroppedFile()
{
    std::string fileName;
    if (!takeDroppedFile(fileName)) {
        return;
    }
    theMouse.hideCursor();
    ScreenImage opened;
    std::string reason;
    if (loadInputFile(fileName, opened, reason)) {
        editHistory.recordScreenEdit(*screenImage, openScreenName, opened, fileName);
        *screenImage = opened;
        *savedImage = opened;
        openScreenName = fileName;
        showScreenName();
        drawLoadedScreenView(*screenImage);
        refreshSelectedCell();
    } else {
        writeErrorLine(
            ("tapix: cannot open '" + printableFileName(fileName) + "': " + reason).c_str());
        showStatus("Can't open file");
    }
    theMouse.showCursor();
}

// The selected cell moved by the cursor keys, stopping at the edges.
void moveSelection(int key)
{
    Cell cell = selectedCell;
    switch (key) {
    case KeyUp: cell.row = std::max(cell.row - 1, 0); break;
    case KeyDown: cell.row = std::min(cell.row + 1, ScreenRows - 1); break;
    case KeyLeft: cell.column = std::max(cell.column - 1, 0); break;
    case KeyRight: cell.column = std::min(cell.column + 1, ScreenColumns - 1); break;
    default: return;
    }
    drawCell(*screenImage, selectedCell.column, selectedCell.row, CellDrawMode::Colour);
    selectedCell = cell;
    drawSelectionFrame(selectedCell.column, selectedCell.row);
    drawCell(*screenImage, selectedCell.column, selectedCell.row, CellDrawMode::Zoom);
    tools->placeTextCursor(selectedCell);
}

void redrawWholeView()
{
    redrawScreenView(*screenImage, CellDrawMode::Colour);
    refreshSelectedCell();
}

void changeLook(void (*change)(ScreenLook&))
{
    ScreenLook look = screenLook();
    change(look);
    setScreenLook(look);
}

// What the function and cursor keys do; none of them starts the ticker or runs a command.
void runExtendedKey(int key)
{
    theMouse.hideCursor();
    if (key == KeyF1) {
        drawHelpPage();
        helpShown = true;
    } else if (key >= KeyF2 && key <= KeyF9) {
        tools->choose(static_cast<ToolKind>(key - KeyF2), toolTarget());
    } else if (key == KeyF10) {
        changeLook([](ScreenLook& look) { look.grid = !look.grid; });
        if (screenLook().grid) {
            drawGrid();
            drawSelectionFrame(selectedCell.column, selectedCell.row);
        } else {
            redrawWholeView();
        }
    } else if (key == KeyF11) {
        changeLook([](ScreenLook& look) { look.spectrumColours = !look.spectrumColours; });
        redrawWholeView();
    } else if (key == KeyF12) {
        changeLook([](ScreenLook& look) {
            look.flashShown = !look.flashShown;
            look.flashSwapped = false;
        });
        flashPhaseAt = monotonicMs();
        redrawWholeView();
    } else if (key == KeyShiftF12) {
        tools->cycleBrushFlash();
        tools->showBrush(toolTarget());
        if (tools->tool() != ToolKind::Paint) {
            showStatus(tools->brushText().c_str());
        }
    } else {
        moveSelection(key);
    }
    theMouse.showCursor();
}

// Flashing cells swap ink and paper every phase while FLASH is shown.
void stepFlash()
{
    if (!screenLook().flashShown || !anyCellFlashes() ||
        monotonicMs() - flashPhaseAt < FlashPhaseMs) {
        return;
    }
    flashPhaseAt = monotonicMs();
    changeLook([](ScreenLook& look) { look.flashSwapped = !look.flashSwapped; });
    theMouse.hideCursor();
    for (int row = 0; row < ScreenRows; ++row) {
        for (int column = 0; column < ScreenColumns; ++column) {
            if ((screenImage
                     ->attributes[static_cast<std::size_t>(cellAttributeIndex(column, row))] &
                 AttributeFlash) != 0) {
                drawCell(*screenImage, column, row, CellDrawMode::Colour);
            }
        }
    }
    refreshSelectedCell();
    theMouse.showCursor();
}

// A leave signal: unsaved work goes into the next numbered screen file first.
void saveBeforeLeaving()
{
    if (!unsavedWork()) {
        return;
    }
    const SaveResult saved = saveScreenFile(*screenImage);
    if (saved.written) {
        writeErrorLine(("tapix: unsaved work saved as '" + printableFileName(saved.fileName) +
                        "' before leaving on " + signalName(leaveSignal()))
                           .c_str());
    } else {
        writeErrorLine(("tapix: cannot save unsaved work as '" + printableFileName(saved.fileName) +
                        "': " + saved.reason)
                           .c_str());
    }
}

// ESC or a close request: false when the program is to end. With unsaved work the first
// asks, and only a second within the answer's time ends it.
bool answerEscape()
{
    if (leaveSignal() != 0) {
        saveBeforeLeaving();
        return false;
    }
    if (tools->tool() == ToolKind::Text && !tools->drawing()) {
        theMouse.hideCursor();
        tools->choose(ToolKind::Select, toolTarget());
        theMouse.showCursor();
        return true;
    }
    const std::int64_t now = monotonicMs();
    if (!unsavedWork() || (quitAskedAt >= 0 && now - quitAskedAt <= QuitAnswerMs)) {
        return false;
    }
    quitAskedAt = now;
    theMouse.hideCursor();
    showStatus("ESC again: quit");
    theMouse.showCursor();
    return true;
}

void cancelQuitPrompt()
{
    quitAskedAt = -1;
    theMouse.hideCursor();
    showStatus("");
    theMouse.showCursor();
}

void closeHelpPage()
{
    helpShown = false;
    theMouse.hideCursor();
    redrawWholeView();
    theMouse.showCursor();
}

// One pass of the main loop; false when ESC asks to leave.
bool runPass()
{
    if (tickerRunState == TickerRunState::Running) {
        tickerStep();
    }
    stepFlash();
    readKeyCode();
    if (keyCode == KeyEscape && leaveSignal() != 0) {
        return answerEscape();
    }
    if (helpShown) {
        // Any key or click closes the page and does nothing else.
        theMouse.readState();
        const bool click = theMouse.buttonState(MouseLeft) || theMouse.buttonState(MouseRight);
        if (keyCode != 0 || extendedCode != 0 || click) {
            helpClosedByClick = click;
            closeHelpPage();
        }
        return true;
    }
    if (keyCode == KeyEscape) {
        return answerEscape();
    }
    theMouse.readState();
    const bool left = theMouse.buttonState(MouseLeft) != 0;
    const bool right = theMouse.buttonState(MouseRight) != 0;
    if (quitAskedAt >= 0 &&
        (keyCode != 0 || extendedCode != 0 || left || right ||
         monotonicMs() - quitAskedAt > QuitAnswerMs)) {
        cancelQuitPrompt();
    }
    if (helpClosedByClick) {
        if (left || right) {
            return true;
        }
        helpClosedByClick = false;
    }
    if (extendedCode != 0) {
        runExtendedKey(extendedCode);
    }
    if (typedCode != 0 && tools->tool() == ToolKind::Text && !tools->drawing()) {
        theMouse.hideCursor();
        const bool typed = tools->typeKey(toolTarget(), typedCode);
        theMouse.showCursor();
        if (typed) {
            keyCode = 0;  // keys type: no command, no button
        }
    }
    if ((keyCode == UndoKey || keyCode == RedoKey) && !tools->drawing()) {
        stepThroughHistory(keyCode == UndoKey);
        keyCode = 0;  // runs no button and does not start the ticker
    }
    if (!tools->drawing()) {
        openDroppedFile();
    }
    pointerX = theMouse.x * 8;
    pointerY = theMouse.y * 8;
    if (!left && !right) {
        editHistory.endStroke();
    }

    theMouse.hideCursor();
    const bool toolTook = tools->takePointer(
        toolTarget(), {theMouse.pixelX, theMouse.pixelY, left, right, shiftHeld()});
    theMouse.showCursor();
    if (toolTook) {
        return true;
    }
    if (right) {
        clearPixelUnderPointer();
    }
    if (!left && keyCode == 0) {
        return true;
    }
    if (tickerRunState == TickerRunState::Waiting) {
        tickerRunState = TickerRunState::Running;
    }
    theMouse.hideCursor();
    for (const Command& command : Commands) {
        if (command.matches()) {
            command.run();
        }
    }
    theMouse.showCursor();
    return true;
}

void mainLoop()
{
    while (runPass()) {
        const bool flashing = screenLook().flashShown && anyCellFlashes();
        pacePass(tickerRunState != TickerRunState::Running && !flashing);
    }
}

void reportStartupFailure(const std::string& reason)
{
    writeErrorLine(("tapix: " + reason).c_str());
}

}  // namespace

int tapixMain(int argc, char* argv[])
{
    CommandLine commandLine = readCommandLine(argc, argv);
    if (commandLine.request != CommandLineRequest::Run) {
        return answerCommandLine(commandLine);
    }
    // From here on the arguments are the file names alone.
    argc = commandLine.argumentCount();
    argv = commandLine.arguments.data();

    constexpr int StatusEscape = 1;
    constexpr int StatusGaveUp = 2;

    screenImage.reset(new (std::nothrow) ScreenImage);
    if (!screenImage) {
        reportStartupFailure("not enough memory for the screen image");
        return StatusGaveUp;
    }
    setScreenLook({});
    setVideoMode(VideoModeGraphics);
    setColour(0);
    drawRectangle(RectangleFilled, 0, 0, 639, 479);
    setColour(7);
    drawText(TitleX, TitleY, titleText, 1);

    if (argc > 1) {
        std::string reason;
        if (!loadInputFile(argv[1], *screenImage, reason)) {
            setVideoMode(VideoModeStartup);
            reportStartupFailure("cannot open '" + printableFileName(argv[1]) + "': " + reason);
            return StatusGaveUp;
        }
        drawLoadedScreenView(*screenImage);
    } else {
        blankScreenImage(*screenImage);
        redrawScreenView(*screenImage, CellDrawMode::Colour);
    }
    drawControlPanel();
    drawLogo();
    drawColourColumns(0, 0, 7);
    activatePointer();
    ticker.text = loadTickerText(argc > 2 ? argv[2] : nullptr);
    prepareTicker();
    tickerRunState = TickerRunState::Waiting;
    selectedCell = {};
    editHistory = {};
    savedImage = std::make_unique<ScreenImage>(*screenImage);
    quitAskedAt = -1;
    tools = std::make_unique<DrawingTools>();
    helpShown = false;
    helpClosedByClick = false;
    flashPhaseAt = 0;
    openScreenName = argc > 1 ? argv[1] : "";
    showScreenName();

    mainLoop();

    releaseTicker();
    setVideoMode(VideoModeStartup);
    return StatusEscape;
}

#ifndef TAPIX_EMBEDDED
int main(int argc, char* argv[])
{
    return tapixMain(argc, argv);
}
#endif

// SPDX-License-Identifier: GPL-2.0-or-later
// Tapix, a ZX Spectrum screen editor: start-up, the main loop with its command dispatch,
// and shutdown.
#include "app/tapix.h"

#include "app/command_line.h"

#include "codecs/input_decoding.h"
#include "display/cell_rendering.h"
#include "display/colour_columns.h"
#include "display/control_panel.h"
#include "display/display_layout.h"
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
#include "platform/timing.h"
#include "platform/window.h"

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

struct Cell {
    int column = 0;
    int row = 0;
};

// The loop's state.
TickerRunState tickerRunState = TickerRunState::Waiting;
Cell selectedCell;
int keyCode = 0;
int pointerX = 0;
int pointerY = 0;
EditHistory editHistory;
// The file the open screen came from; empty for the blank screen.
std::string openScreenName;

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

// The window title names the open screen's file, escaped as the message lines do, so that
// no name can put control codes into the window manager's title or lose it as bad UTF-8.
void showScreenName()
{
    const std::size_t slash = openScreenName.rfind('/');
    const std::string title = openScreenName.empty()
        ? "Tapix"
        : "Tapix - " +
            printableFileName(openScreenName.substr(slash == std::string::npos ? 0 : slash + 1));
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
    pressButton(PanelButton::Save, [] { return showSaved(saveScreenFile(*screenImage)); });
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
    if (!keyWaiting()) {
        return;
    }
    const int code = readKey();
    if (code == ExtendedKeyPrefix) {
        // Its scan code must not act as a letter.
        if (keyWaiting()) {
            readKey();
        }
        return;
    }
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
    std::string reason;
    if (!takeDroppedFile(fileName, reason)) {
        return;
    }
    theMouse.hideCursor();
    ScreenImage opened;
    if (reason.empty() && loadInputFile(fileName, opened, reason)) {
        editHistory.recordScreenEdit(*screenImage, openScreenName, opened, fileName);
        *screenImage = opened;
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

// One pass of the main loop; false when ESC asks to leave.
bool runPass()
{
    if (tickerRunState == TickerRunState::Running) {
        tickerStep();
    }
    readKeyCode();
    if (keyCode == KeyEscape) {
        return false;
    }
    if (keyCode == UndoKey || keyCode == RedoKey) {
        stepThroughHistory(keyCode == UndoKey);
        keyCode = 0;  // runs no button and does not start the ticker
    }
    openDroppedFile();
    theMouse.readState();
    pointerX = theMouse.x * 8;
    pointerY = theMouse.y * 8;
    if (!theMouse.buttonState(MouseLeft) && !theMouse.buttonState(MouseRight)) {
        editHistory.endStroke();
    }

    if (theMouse.buttonState(MouseRight)) {
        clearPixelUnderPointer();
    }
    if (!theMouse.buttonState(MouseLeft) && keyCode == 0) {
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
        pacePass(tickerRunState != TickerRunState::Running);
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

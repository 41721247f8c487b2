// SPDX-License-Identifier: GPL-2.0-or-later
// Tapix, a ZX Spectrum screen editor: start-up, the main loop with its command dispatch,
// and shutdown.
#include "app/tapix.h"

#include "app/command_line.h"
#include "app/session.h"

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
#include "platform/files.h"
#include "platform/graphics_surface.h"
#include "platform/keyboard.h"
#include "platform/timing.h"
#include "platform/window.h"

#include <memory>
#include <new>
#include <string>

namespace {

constexpr int PixelEditWait = 100;
constexpr int ColourPickWait = 200;
constexpr int TickerSwitchWait = 300;
constexpr int PreviewWait = 1000;
constexpr int SavedStatusWait = 200;
constexpr int UndoKey = KeyCtrlZ;
constexpr int RedoKey = KeyCtrlY;

bool pointerIn(const Session& session, const Region& region)
{
    return region.holds(session.pointerX, session.pointerY);
}

// Pixel (b, k) of the selected cell under the pointer in the zoom view.
int zoomBit(const Session& session)
{
    return zoomBitAt(session.pointerX);
}
int zoomLine(const Session& session)
{
    return zoomLineAt(session.pointerY);
}

void refreshSelectedCell(const Session& session)
{
    const CellPosition cell = session.selectedCell;
    drawCell(*session.screenImage, cell.column, cell.row, CellDrawMode::Zoom);
    drawCell(*session.screenImage, cell.column, cell.row, CellDrawMode::Colour);
    drawSelectionFrame(cell.column, cell.row);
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
template <typename Edit> void editSelectedCell(Session& session, EditKind kind, Edit edit)
{
    ScreenImage& image = *session.screenImage;
    const CellPosition cell = session.selectedCell;
    const CellState before = cellState(image, cell.column, cell.row);
    edit(image, cell.column, cell.row);
    session.editHistory.recordCellEdit(kind, cell, before, cellState(image, cell.column, cell.row));
}

void setPixelUnderPointer(Session& session, int value)
{
    const int bit = zoomBit(session);
    const int line = zoomLine(session);
    editSelectedCell(session, EditKind::Pixels, [=](ScreenImage& image, int column, int row) {
        setCellPixel(image, column, row, bit, line, value);
    });
}

// The window title names the open screen's file.
void showScreenName(const std::string& name)
{
    const std::string title = name.empty() ? "Tapix" : "Tapix - " + fileBaseName(name);
    setWindowTitle(title.c_str());
}

// The commands, each run with the pointer and key of the pass.

void switchTicker(Session& session)
{
    session.tickerRunState = session.tickerRunState == TickerRunState::Running
        ? TickerRunState::Stopped
        : TickerRunState::Running;
    delayMs(TickerSwitchWait);
}

void selectCell(Session& session)
{
    const ScreenImage& image = *session.screenImage;
    CellPosition& selected = session.selectedCell;
    drawCell(image, selected.column, selected.row, CellDrawMode::Colour);
    selected = cellInScreenView(session.pointerX, session.pointerY);
    drawSelectionFrame(selected.column, selected.row);
    drawCell(image, selected.column, selected.row, CellDrawMode::Zoom);
}

void setZoomPixel(Session& session)
{
    setPixelUnderPointer(session, 1);
    refreshSelectedCell(session);
    delayMs(PixelEditWait);
}

void pickColour(Session& session)
{
    const int colour = swatchAt(session.pointerY);
    if (session.pointerX < InkColumnLeft) {
        editSelectedCell(session, EditKind::Paper, [colour](ScreenImage& image, int column, int row) {
            setCellPaper(image, column, row, colour);
        });
    } else {
        editSelectedCell(session, EditKind::Ink, [colour](ScreenImage& image, int column, int row) {
            setCellInk(image, column, row, colour);
        });
    }
    refreshSelectedCell(session);
    delayMs(ColourPickWait);
}

void pressBright(Session& session)
{
    pressButton(PanelButton::Bright, [&session] {
        editSelectedCell(session, EditKind::Bright, toggleCellBright);
        refreshSelectedCell(session);
        return true;
    });
}

void pressInvert(Session& session)
{
    pressButton(PanelButton::Invert, [&session] {
        editSelectedCell(session, EditKind::Invert, invertCell);
        refreshSelectedCell(session);
        return true;
    });
}

void pressCopy(Session& session)
{
    pressButton(PanelButton::Copy, [&session] {
        session.cellClipboard =
            cellState(*session.screenImage, session.selectedCell.column, session.selectedCell.row);
        return true;
    });
}

void pressPaste(Session& session)
{
    pressButton(PanelButton::Paste, [&session] {
        const CellClipboard& clipboard = session.cellClipboard;
        editSelectedCell(session, EditKind::Paste, [&clipboard](ScreenImage& image, int column, int row) {
            setCellState(image, column, row, clipboard);
        });
        refreshSelectedCell(session);
        return true;
    });
}

void pressSave(Session& session)
{
    pressButton(PanelButton::Save,
                [&session] { return showSaved(saveScreenFile(*session.screenImage)); });
}

void previewBlackWhite(Session& session)
{
    showStatus("Temporarily B/W");
    redrawScreenView(*session.screenImage, CellDrawMode::BlackWhite);
    delayMs(PreviewWait);
    showStatus("     Color     ");
    redrawScreenView(*session.screenImage, CellDrawMode::Colour);
}

void writeSpriteListing(Session& session)
{
    if (showSaved(saveSpriteListing(*session.screenImage))) {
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
    void (*run)(Session&);

    bool matches(const Session& session) const
    {
        const int keyCode = session.keyCode;
        switch (trigger) {
        case Trigger::ClickOnly: return keyCode == 0 && pointerIn(session, region);
        case Trigger::KeyOrPointer: return keyCode == key || pointerIn(session, region);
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

// At most one key: 0 when none is waiting or the key was an extended one, ESC as it is,
// any other code upper-cased.
int readKeyCode()
{
    if (!keyWaiting()) {
        return 0;
    }
    const int code = readKey();
    if (code == ExtendedKeyPrefix) {
        // Its scan code must not act as a letter.
        if (keyWaiting()) {
            readKey();
        }
        return 0;
    }
    return upperCaseKey(code);
}

void clearPixelUnderPointer(Session& session)
{
    session.mouse->hideCursor();
    if (pointerIn(session, ZoomViewRegion)) {
        setPixelUnderPointer(session, 0);
        refreshSelectedCell(session);
        delayMs(PixelEditWait);
    }
    session.mouse->showCursor();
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
void stepThroughHistory(Session& session, bool undo)
{
    Mouse& mouse = *session.mouse;
    ScreenImage& image = *session.screenImage;
    mouse.hideCursor();
    AppliedStep applied;
    if (!(undo ? session.editHistory.undo(image, applied)
               : session.editHistory.redo(image, applied))) {
        showStatus(undo ? "Nothing to undo" : "Nothing to redo");
        mouse.showCursor();
        return;
    }
    if (applied.kind == EditKind::Screen) {
        session.openScreenName = applied.screenName;
        showScreenName(session.openScreenName);
        redrawScreenView(image, CellDrawMode::Colour);
    } else {
        // The old selection loses its frame; every changed cell shows what it holds now.
        drawCell(image, session.selectedCell.column, session.selectedCell.row,
                 CellDrawMode::Colour);
        for (const CellPosition& cell : applied.cells) {
            drawCell(image, cell.column, cell.row, CellDrawMode::Colour);
        }
        session.selectedCell = applied.lastCell;
    }
    refreshSelectedCell(session);
    showStatus((std::string(stepName(applied.kind)) + (undo ? " undone!" : " redone!")).c_str());
    mouse.showCursor();
}

// A file dropped on the window opens as the command line's does, as one step; one that
// cannot be read changes nothing.
void openDroppedFile(Session& session)
{
    std::string fileName;
    if (!takeDroppedFile(fileName)) {
        return;
    }
    session.mouse->hideCursor();
    ScreenImage opened;
    std::string reason;
    if (loadInputFile(fileName, opened, reason)) {
        session.editHistory.recordScreenEdit(*session.screenImage, session.openScreenName,
                                             opened, fileName);
        *session.screenImage = opened;
        session.openScreenName = fileName;
        showScreenName(session.openScreenName);
        drawLoadedScreenView(*session.screenImage);
        refreshSelectedCell(session);
    } else {
        writeErrorLine(
            ("tapix: cannot open '" + printableFileName(fileName) + "': " + reason).c_str());
        showStatus("Can't open file");
    }
    session.mouse->showCursor();
}

// One pass of the main loop; false when ESC asks to leave.
bool runPass(Session& session)
{
    Mouse& mouse = *session.mouse;
    if (session.tickerRunState == TickerRunState::Running) {
        tickerStep(session.ticker);
    }
    session.keyCode = readKeyCode();
    if (session.keyCode == KeyEscape) {
        return false;
    }
    if (session.keyCode == UndoKey || session.keyCode == RedoKey) {
        stepThroughHistory(session, session.keyCode == UndoKey);
        session.keyCode = 0;  // runs no button and does not start the ticker
    }
    openDroppedFile(session);
    mouse.readState();
    session.pointerX = mouse.x * 8;
    session.pointerY = mouse.y * 8;
    if (!mouse.buttonState(MouseLeft) && !mouse.buttonState(MouseRight)) {
        session.editHistory.endStroke();
    }

    if (mouse.buttonState(MouseRight)) {
        clearPixelUnderPointer(session);
    }
    if (!mouse.buttonState(MouseLeft) && session.keyCode == 0) {
        return true;
    }
    if (session.tickerRunState == TickerRunState::Waiting) {
        session.tickerRunState = TickerRunState::Running;
    }
    mouse.hideCursor();
    for (const Command& command : Commands) {
        if (command.matches(session)) {
            command.run(session);
        }
    }
    mouse.showCursor();
    return true;
}

void mainLoop(Session& session)
{
    while (runPass(session)) {
        pacePass(session.tickerRunState != TickerRunState::Running);
    }
}

void reportStartupFailure(const std::string& reason)
{
    writeErrorLine(("tapix: " + reason).c_str());
}

}  // namespace

int tapixMain(int argc, char* argv[])
{
    Session session;
    return tapixMain(argc, argv, session);
}

int tapixMain(int argc, char* argv[], Session& session)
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

    // Without a driver this says so and ends the program.
    session.mouse.emplace(MouseUnits::Cells);
    session.screenImage.reset(new (std::nothrow) ScreenImage);
    ScreenImage* const screenImage = session.screenImage.get();
    if (screenImage == nullptr) {
        reportStartupFailure("not enough memory for the screen image");
        return StatusGaveUp;
    }
    setVideoMode(VideoModeGraphics);
    setColour(0);
    drawRectangle(RectangleFilled, 0, 0, ScreenWidth - 1, ScreenHeight - 1);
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
    activatePointer(*session.mouse);
    session.ticker.text = loadTickerText(argc > 2 ? argv[2] : nullptr);
    prepareTicker(session.ticker);
    session.openScreenName = argc > 1 ? argv[1] : "";
    showScreenName(session.openScreenName);

    mainLoop(session);

    releaseTicker(session.ticker);
    setVideoMode(VideoModeStartup);
    return StatusEscape;
}

#ifndef TAPIX_EMBEDDED
int main(int argc, char* argv[])
{
    return tapixMain(argc, argv);
}
#endif

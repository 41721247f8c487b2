// SPDX-License-Identifier: GPL-2.0-or-later
// Tapix, a ZX Spectrum screen editor: start-up, the main loop, undo and redo, dropped
// files, and shutdown; the commands are in commands.cpp.
#include "app/tapix.h"

#include "app/command_line.h"
#include "app/commands.h"
#include "app/session.h"
#include "app/tool.h"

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
#include <span>
#include <string>

namespace {

constexpr int UndoKey = KeyCtrlZ;
constexpr int RedoKey = KeyCtrlY;

// The window title names the open screen's file, escaped as the message lines do, so that
// no name can put control codes into the window manager's title or lose it as bad UTF-8.
void showScreenName(const std::string& name)
{
    const std::string title =
        name.empty() ? "Tapix" : "Tapix - " + printableFileName(fileBaseName(name));
    setWindowTitle(title.c_str());
}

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
    Mouse& mouse = *session.theMouse;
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
    std::string reason;
    if (!takeDroppedFile(fileName, reason)) {
        return;
    }
    session.theMouse->hideCursor();
    ScreenImage opened;
    if (reason.empty() && loadInputFile(fileName, opened, reason)) {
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
    session.theMouse->showCursor();
}

// One pass of the main loop; false when ESC asks to leave.
bool runPass(Session& session)
{
    Mouse& mouse = *session.theMouse;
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
    session.pointerX = pointerPixel(mouse.x);
    session.pointerY = pointerPixel(mouse.y);
    const bool left = mouse.buttonState(MouseLeft) != 0;
    const bool right = mouse.buttonState(MouseRight) != 0;
    // With both buttons up the gesture is over: its step is committed.
    if (!left && !right) {
        session.editHistory.commit();
    }
    const std::span<const ToolEntry> table = toolTable();
    takeButtonState(session, PointerButton::Right, right);
    takeButtonState(session, PointerButton::Left, left);

    if (right) {
        runToolEntries(session, table, PointerButton::Right);
    }
    if (!left && session.keyCode == 0) {
        return true;
    }
    if (session.tickerRunState == TickerRunState::Waiting) {
        session.tickerRunState = TickerRunState::Running;
    }
    runToolEntries(session, table, PointerButton::Left);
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
    session.theMouse.emplace(MouseUnits::Cells);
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
    activatePointer(*session.theMouse);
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

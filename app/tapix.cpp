// SPDX-License-Identifier: GPL-2.0-or-later
// Tapix, a ZX Spectrum screen editor: start-up, the main loop, undo and redo, dropped
// files, and shutdown; the commands are in commands.cpp.
#include "app/tapix.h"

#include "app/command_line.h"
#include "app/commands.h"
#include "app/drawing_tools.h"
#include "app/leave_save.h"
#include "app/session.h"
#include "app/tool.h"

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
#include "platform/files.h"
#include "platform/graphics_surface.h"
#include "platform/keyboard.h"
#include "platform/signals.h"
#include "platform/timing.h"
#include "platform/window.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>
#include <optional>
#include <span>
#include <string>

namespace {

constexpr int UndoKey = KeyCtrlZ;
constexpr int RedoKey = KeyCtrlY;

// The unsaved-work prompt waits this long for the second ESC or close request.
constexpr std::int64_t QuitAnswerMs = 3000;
// FLASH swaps ink and paper every 16 frames of 50 Hz.
constexpr std::int64_t FlashPhaseMs = 320;

constexpr int KeyF1 = ScanCodeF1;
constexpr int KeyF2 = ScanCodeF1 + 1;
constexpr int KeyF9 = ScanCodeF1 + 8;
constexpr int KeyF10 = ScanCodeF1 + 9;
constexpr int KeyF11 = ScanCodeF11;
constexpr int KeyF12 = ScanCodeF12;
constexpr int KeyShiftF12 = ScanCodeShiftF12;
constexpr int KeyUp = ScanCodeUp;
constexpr int KeyDown = ScanCodeDown;
constexpr int KeyLeft = ScanCodeLeft;
constexpr int KeyRight = ScanCodeRight;

bool unsavedWork(const Session& session)
{
    return !(*session.screenImage == *session.savedImage);
}

bool anyCellFlashes(const Session& session)
{
    const auto& attributes = session.screenImage->attributes;
    return std::any_of(attributes.begin(), attributes.end(),
                       [](std::uint8_t attribute) { return (attribute & AttributeFlash) != 0; });
}

// The window title names the open screen's file, escaped as the message lines do, so that
// no name can put control codes into the window manager's title or lose it as bad UTF-8.
void showScreenName(const std::string& name)
{
    const std::string title =
        name.empty() ? "Tapix" : "Tapix - " + printableFileName(fileBaseName(name));
    setWindowTitle(title.c_str());
}

// At most one key into the session: keyCode 0 when none is waiting or the key was an
// extended one (its scan code then in extendedCode, never acting as a letter), ESC as it
// is, any other code upper-cased; typedCode as it was typed.
void readKeyCode(Session& session)
{
    session.keyCode = 0;
    session.typedCode = 0;
    session.extendedCode = 0;
    if (!keyWaiting()) {
        return;
    }
    const int code = readKey();
    if (code == ExtendedKeyPrefix) {
        if (keyWaiting()) {
            session.extendedCode = readKey();
        }
        return;
    }
    session.typedCode = code;
    session.keyCode = upperCaseKey(code);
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
        session.editHistory.recordScreenEdit(*session.screenImage, session.openScreenName, opened,
                                             fileName);
        *session.screenImage = opened;
        *session.savedImage = opened;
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

// The selected cell moved by the cursor keys, stopping at the edges.
void moveSelection(Session& session, int key)
{
    CellPosition cell = session.selectedCell;
    switch (key) {
    case KeyUp: cell.row = std::max(cell.row - 1, 0); break;
    case KeyDown: cell.row = std::min(cell.row + 1, ScreenRows - 1); break;
    case KeyLeft: cell.column = std::max(cell.column - 1, 0); break;
    case KeyRight: cell.column = std::min(cell.column + 1, ScreenColumns - 1); break;
    default: return;
    }
    const ScreenImage& image = *session.screenImage;
    CellPosition& selected = session.selectedCell;
    drawCell(image, selected.column, selected.row, CellDrawMode::Colour);
    selected = cell;
    drawSelectionFrame(selected.column, selected.row);
    drawCell(image, selected.column, selected.row, CellDrawMode::Zoom);
    session.drawing.placeTextCursor(selected);
}

void redrawWholeView(const Session& session)
{
    redrawScreenView(*session.screenImage, CellDrawMode::Colour);
    refreshSelectedCell(session);
}

void changeLook(void (*change)(ScreenLook&))
{
    ScreenLook look = screenLook();
    change(look);
    setScreenLook(look);
}

// What the function and cursor keys do; none of them starts the ticker or runs a command.
void runExtendedKey(Session& session, int key)
{
    session.theMouse->hideCursor();
    if (key == KeyF1) {
        drawHelpPage();
        session.helpShown = true;
    } else if (key >= KeyF2 && key <= KeyF9) {
        session.drawing.choose(static_cast<ToolKind>(key - KeyF2), toolTarget(session));
    } else if (key == KeyF10) {
        changeLook([](ScreenLook& look) { look.grid = !look.grid; });
        if (screenLook().grid) {
            drawGrid();
            drawSelectionFrame(session.selectedCell.column, session.selectedCell.row);
        } else {
            redrawWholeView(session);
        }
    } else if (key == KeyF11) {
        changeLook([](ScreenLook& look) { look.spectrumColours = !look.spectrumColours; });
        redrawWholeView(session);
    } else if (key == KeyF12) {
        changeLook([](ScreenLook& look) {
            look.flashShown = !look.flashShown;
            look.flashSwapped = false;
        });
        session.flashPhaseAt = monotonicMs();
        redrawWholeView(session);
    } else if (key == KeyShiftF12) {
        session.drawing.cycleBrushFlash();
        session.drawing.showBrush(toolTarget(session));
        if (session.drawing.tool() != ToolKind::Paint) {
            showStatus(session.drawing.brushText().c_str());
        }
    } else {
        moveSelection(session, key);
    }
    session.theMouse->showCursor();
}

// Flashing cells swap ink and paper every phase while FLASH is shown.
void stepFlash(Session& session)
{
    if (!screenLook().flashShown || !anyCellFlashes(session) ||
        monotonicMs() - session.flashPhaseAt < FlashPhaseMs) {
        return;
    }
    session.flashPhaseAt = monotonicMs();
    changeLook([](ScreenLook& look) { look.flashSwapped = !look.flashSwapped; });
    session.theMouse->hideCursor();
    const ScreenImage& image = *session.screenImage;
    for (int row = 0; row < ScreenRows; ++row) {
        for (int column = 0; column < ScreenColumns; ++column) {
            if ((image.attributes[static_cast<std::size_t>(cellAttributeIndex(column, row))] &
                 AttributeFlash) != 0) {
                drawCell(image, column, row, CellDrawMode::Colour);
            }
        }
    }
    refreshSelectedCell(session);
    session.theMouse->showCursor();
}

// ESC or a close request: false when the program is to end. With unsaved work the first
// asks, and only a second within the answer's time ends it.
bool answerEscape(Session& session)
{
    if (leaveSignal() != 0) {
        saveBeforeLeaving(session, unsavedWork(session));
        return false;
    }
    if (session.drawing.tool() == ToolKind::Text && !session.drawing.drawing()) {
        session.theMouse->hideCursor();
        session.drawing.choose(ToolKind::Select, toolTarget(session));
        session.theMouse->showCursor();
        return true;
    }
    const std::int64_t now = monotonicMs();
    if (!unsavedWork(session) ||
        (session.quitAskedAt >= 0 && now - session.quitAskedAt <= QuitAnswerMs)) {
        return false;
    }
    session.quitAskedAt = now;
    session.theMouse->hideCursor();
    showStatus("ESC again: quit");
    session.theMouse->showCursor();
    return true;
}

void cancelQuitPrompt(Session& session)
{
    session.quitAskedAt = -1;
    session.theMouse->hideCursor();
    showStatus("");
    session.theMouse->showCursor();
}

void closeHelpPage(Session& session)
{
    session.helpShown = false;
    session.theMouse->hideCursor();
    redrawWholeView(session);
    session.theMouse->showCursor();
}

// One pass of the main loop; false when ESC asks to leave. Never inlined, nor the loop
// nor the start: in the web page each sleep unwinds the functions on the stack and rewinds
// them when it ends, at a cost that grows with their code, and the pacing's sleep, 100
// times a second, comes from the loop alone.
[[gnu::noinline]] bool runPass(Session& session)
{
    Mouse& mouse = *session.theMouse;
    if (session.tickerRunState == TickerRunState::Running) {
        tickerStep(session.ticker);
    }
    stepFlash(session);
    readKeyCode(session);
    if (session.keyCode == KeyEscape && leaveSignal() != 0) {
        return answerEscape(session);
    }
    if (session.helpShown) {
        // Any key or click closes the page and does nothing else.
        mouse.readState();
        const bool click = mouse.buttonState(MouseLeft) || mouse.buttonState(MouseRight);
        if (session.keyCode != 0 || session.extendedCode != 0 || click) {
            session.helpClosedByClick = click;
            closeHelpPage(session);
        }
        return true;
    }
    if (session.keyCode == KeyEscape) {
        return answerEscape(session);
    }
    mouse.readState();
    const bool left = mouse.buttonState(MouseLeft) != 0;
    const bool right = mouse.buttonState(MouseRight) != 0;
    if (session.quitAskedAt >= 0 &&
        (session.keyCode != 0 || session.extendedCode != 0 || left || right ||
         monotonicMs() - session.quitAskedAt > QuitAnswerMs)) {
        cancelQuitPrompt(session);
    }
    if (session.helpClosedByClick) {
        if (left || right) {
            return true;
        }
        session.helpClosedByClick = false;
    }
    DrawingTools& drawing = session.drawing;
    // Not while a tool draws: the gesture ends first.
    if (session.extendedCode != 0 && !drawing.drawing()) {
        runExtendedKey(session, session.extendedCode);
    }
    // In Text keys type: they run no command and no button; only undo and redo stay.
    const bool historyKey = session.keyCode == UndoKey || session.keyCode == RedoKey;
    if (session.typedCode != 0 && drawing.tool() == ToolKind::Text && !historyKey) {
        if (!drawing.drawing()) {
            mouse.hideCursor();
            drawing.typeKey(toolTarget(session), session.typedCode);
            mouse.showCursor();
        }
        session.keyCode = 0;
    }
    if ((session.keyCode == UndoKey || session.keyCode == RedoKey) && !drawing.drawing()) {
        stepThroughHistory(session, session.keyCode == UndoKey);
        session.keyCode = 0;  // runs no button and does not start the ticker
    }
    if (!drawing.drawing()) {
        openDroppedFile(session);
    }
    session.pointerX = pointerPixel(mouse.x);
    session.pointerY = pointerPixel(mouse.y);
    // With both buttons up the gesture is over: its step is committed.
    if (!left && !right) {
        session.editHistory.commit();
    }
    const std::span<const ToolEntry> table = toolTable();
    takeButtonState(session, PointerButton::Right, right);
    takeButtonState(session, PointerButton::Left, left);

    // A drawing tool takes the pointer on the screen view, both buttons, before the table.
    // The pointer is hidden only when a tool may draw: most passes have nothing to draw.
    const bool mayDraw =
        drawing.drawing() || (drawing.tool() != ToolKind::Select && (left || right));
    const ToolPointer pointer{mouse.pixelX, mouse.pixelY, left, right, mayDraw && shiftHeld()};
    if (mayDraw) {
        mouse.hideCursor();
    }
    const bool drawn = drawing.takePointer(toolTarget(session), pointer);
    if (mayDraw) {
        mouse.showCursor();
    }
    if (drawn) {
        // The first click starts the ticker, whichever tool it draws with.
        if (left && session.tickerRunState == TickerRunState::Waiting) {
            session.tickerRunState = TickerRunState::Running;
        }
        return true;
    }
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

[[gnu::noinline]] void mainLoop(Session& session)
{
    while (runPass(session)) {
        const bool unsaved = unsavedWork(session);
        keepForLeaveSave(session, unsaved);
        markUnsavedWork(unsaved);
        const bool flashing = screenLook().flashShown && anyCellFlashes(session);
        pacePass(session.tickerRunState != TickerRunState::Running && !flashing);
    }
}

void reportStartupFailure(const std::string& reason)
{
    writeErrorLine(("tapix: " + reason).c_str());
}

constexpr int StatusEscape = 1;
constexpr int StatusGaveUp = 2;

// The screen drawn and the files given opened: the status to end with when the program
// is not to run.
[[gnu::noinline]] std::optional<int> startSession(int argc, char* argv[], Session& session)
{
    CommandLine commandLine = readCommandLine(argc, argv);
    if (commandLine.request != CommandLineRequest::Run) {
        return answerCommandLine(commandLine);
    }
    // From here on the arguments are the file names alone.
    argc = commandLine.argumentCount();
    argv = commandLine.arguments.data();

    // Without a driver this says so and ends the program.
    session.theMouse.emplace(MouseUnits::Cells);
    session.screenImage.reset(new (std::nothrow) ScreenImage);
    ScreenImage* const screenImage = session.screenImage.get();
    if (screenImage == nullptr) {
        reportStartupFailure("not enough memory for the screen image");
        return StatusGaveUp;
    }
    setScreenLook({});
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
    session.savedImage = std::make_unique<ScreenImage>(*screenImage);
    return std::nullopt;
}

}  // namespace

int tapixMain(int argc, char* argv[])
{
    Session session;
    return tapixMain(argc, argv, session);
}

int tapixMain(int argc, char* argv[], Session& session)
{
    if (const std::optional<int> status = startSession(argc, argv, session)) {
        return *status;
    }
    startLeaveSave();
    mainLoop(session);
    endLeaveSave();
    setScreenLook({});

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

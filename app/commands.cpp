// SPDX-License-Identifier: GPL-2.0-or-later
// The editor's commands, each a tool run with the pointer and key of the pass, and the
// table that says where and when each is reached.
#include "app/commands.h"

#include "app/session.h"

#include "display/cell_rendering.h"
#include "display/colour_columns.h"
#include "display/control_panel.h"
#include "display/display_layout.h"
#include "model/edit_history.h"
#include "model/screen_file.h"
#include "model/screen_image.h"
#include "platform/console.h"
#include "platform/timing.h"

#include <string>

namespace {

constexpr int PixelEditWait = 100;
constexpr int ColourPickWait = 200;
constexpr int TickerSwitchWait = 300;
constexpr int PreviewWait = 1000;
constexpr int SavedStatusWait = 200;

// Pixel (b, k) of the selected cell under the pointer in the zoom view.
int zoomBit(const Session& session)
{
    return zoomBitAt(session.pointerX);
}
int zoomLine(const Session& session)
{
    return zoomLineAt(session.pointerY);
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

// Runs the edit on the selected cell and records what it changed in the open step.
template <typename Edit> void editSelectedCellInStep(Session& session, Edit edit)
{
    ScreenImage& image = *session.screenImage;
    const CellPosition cell = session.selectedCell;
    const CellState before = cellState(image, cell.column, cell.row);
    edit(image, cell.column, cell.row);
    session.editHistory.record(cell, before, cellState(image, cell.column, cell.row));
}

// Runs the edit on the selected cell as a step of its own.
template <typename Edit> void editSelectedCell(Session& session, EditKind kind, Edit edit)
{
    session.editHistory.begin(kind);
    editSelectedCellInStep(session, edit);
    session.editHistory.commit();
}

// A stroke of pixels set and cleared in the zoom view, over however many cells, is one
// step: the first pixel of the gesture begins it, and the main loop commits it once both
// buttons are up.
void setPixelUnderPointer(Session& session, int value)
{
    if (!session.editHistory.stepOpen(EditKind::Pixels)) {
        session.editHistory.begin(EditKind::Pixels);
    }
    const int bit = zoomBit(session);
    const int line = zoomLine(session);
    editSelectedCellInStep(session, [=](ScreenImage& image, int column, int row) {
        setCellPixel(image, column, row, bit, line, value);
    });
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
    if (session.drawing.tool() == ToolKind::Paint) {
        session.drawing.pickBrushColour(session.pointerX < InkColumnLeft, colour);
        session.drawing.showBrush(toolTarget(session));
        delayMs(ColourPickWait);
        return;
    }
    if (session.pointerX < InkColumnLeft) {
        editSelectedCell(session, EditKind::Paper,
                         [colour](ScreenImage& image, int column, int row) {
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
        if (session.drawing.tool() == ToolKind::Paint) {
            session.drawing.cycleBrushBright();
            session.drawing.showBrush(toolTarget(session));
            return true;
        }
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
        editSelectedCell(session, EditKind::Paste,
                         [&clipboard](ScreenImage& image, int column, int row) {
                             setCellState(image, column, row, clipboard);
                         });
        refreshSelectedCell(session);
        return true;
    });
}

void pressSave(Session& session)
{
    pressButton(PanelButton::Save, [&session] {
        if (!showSaved(saveScreenFile(*session.screenImage, session.fileCounter))) {
            return false;
        }
        *session.savedImage = *session.screenImage;
        return true;
    });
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
    if (showSaved(saveSpriteListing(*session.screenImage, session.fileCounter))) {
        delayMs(SavedStatusWait);
    }
}

void clearZoomPixel(Session& session)
{
    setPixelUnderPointer(session, 0);
    refreshSelectedCell(session);
    delayMs(PixelEditWait);
}

constexpr Tool TickerSwitch = command("Ticker", switchTicker);
constexpr Tool ZoomPen = command("Pixels", setZoomPixel);
constexpr Tool ColourPick = command("Colour", pickColour);
constexpr Tool Bright = command("BRIGHT", pressBright);
constexpr Tool Invert = command("INVERT", pressInvert);
constexpr Tool Copy = command("COPY", pressCopy);
constexpr Tool Paste = command("PASTE", pressPaste);
constexpr Tool Save = command("SAVE", pressSave);
constexpr Tool BlackWhitePreview = command("B/W", previewBlackWhite);
constexpr Tool SpriteListing = command("Listing", writeSpriteListing);
constexpr Tool ZoomEraser = command("Pixels", clearZoomPixel);

constexpr Region buttonAt(PanelButton button)
{
    return buttonRegion(buttonGeometry(button));
}

constexpr PointerButton Left = PointerButton::Left;

// Tried in this order, each on its own: one pass may run several. The right button's
// entries run before the left button's.
constexpr ToolEntry ToolTable[] = {
    {Trigger::Held, PointerButton::Right, 0, ZoomViewRegion, &ZoomEraser},
    {Trigger::Click, Left, 0, TickerRegion, &TickerSwitch},
    {Trigger::Click, Left, 0, ScreenViewRegion, nullptr},
    {Trigger::Click, Left, 0, ZoomViewRegion, &ZoomPen},
    {Trigger::Click, Left, 0, ColourColumnsRegion, &ColourPick},
    {Trigger::KeyOrPointer, Left, 'B', buttonAt(PanelButton::Bright), &Bright},
    {Trigger::KeyOrPointer, Left, 'I', buttonAt(PanelButton::Invert), &Invert},
    {Trigger::KeyOrPointer, Left, 'C', buttonAt(PanelButton::Copy), &Copy},
    {Trigger::KeyOrPointer, Left, 'P', buttonAt(PanelButton::Paste), &Paste},
    {Trigger::KeyOrPointer, Left, 'S', buttonAt(PanelButton::Save), &Save},
    {Trigger::KeyOrPointer, Left, 'W', TitleRegion, &BlackWhitePreview},
    {Trigger::Key, Left, 'Z', NoRegion, &SpriteListing},
};

}  // namespace

const Tool SelectTool = command("Select", selectCell);

std::span<const ToolEntry> toolTable()
{
    return ToolTable;
}

ToolTarget toolTarget(Session& session)
{
    return {*session.screenImage, session.editHistory, session.selectedCell};
}

void refreshSelectedCell(const Session& session)
{
    const CellPosition cell = session.selectedCell;
    drawCell(*session.screenImage, cell.column, cell.row, CellDrawMode::Zoom);
    drawCell(*session.screenImage, cell.column, cell.row, CellDrawMode::Colour);
    drawSelectionFrame(cell.column, cell.row);
}

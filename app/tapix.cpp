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
#include "model/screen_file.h"
#include "model/screen_image.h"
#include "platform/console.h"
#include "platform/graphics_surface.h"
#include "platform/keyboard.h"
#include "platform/timing.h"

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
    setCellPixel(*screenImage, selectedCell.column, selectedCell.row, zoomBit(), zoomLine(), 1);
    refreshSelectedCell();
    delayMs(PixelEditWait);
}

void pickColour()
{
    const int colour = (pointerY - ColourColumnsRegion.top) / SwatchHeight;
    if (pointerX < InkColumnLeft) {
        setCellPaper(*screenImage, selectedCell.column, selectedCell.row, colour);
    } else {
        setCellInk(*screenImage, selectedCell.column, selectedCell.row, colour);
    }
    refreshSelectedCell();
    delayMs(ColourPickWait);
}

void pressBright()
{
    pressButton(PanelButton::Bright, [] {
        toggleCellBright(*screenImage, selectedCell.column, selectedCell.row);
        refreshSelectedCell();
        return true;
    });
}

void pressInvert()
{
    pressButton(PanelButton::Invert, [] {
        invertCell(*screenImage, selectedCell.column, selectedCell.row);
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
        pasteCell(*screenImage, selectedCell.column, selectedCell.row, cellClipboard);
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
        setCellPixel(*screenImage, selectedCell.column, selectedCell.row, zoomBit(), zoomLine(), 0);
        refreshSelectedCell();
        delayMs(PixelEditWait);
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
    theMouse.readState();
    pointerX = theMouse.x * 8;
    pointerY = theMouse.y * 8;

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
        pacePass();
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

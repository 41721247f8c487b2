// Tapix, a ZX Spectrum screen editor: start-up, the main loop with its command dispatch,
// and shutdown.
#include "app/tapix.h"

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
#include "model/sprite_listing.h"
#include "platform/console.h"
#include "platform/graphics_surface.h"
#include "platform/keyboard.h"
#include "platform/timing.h"

#include <cerrno>
#include <cstring>
#include <string>

namespace {

constexpr int KeyEscape = 27;

// tickerRunState values.
constexpr int TickerWaiting = -1;
constexpr int TickerStopped = 0;
constexpr int TickerRunning = 1;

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
int tickerRunState = TickerWaiting;
Cell selectedCell;
int keyCode = 0;
int pointerX = 0;
int pointerY = 0;

// A half-open rectangle of pointer positions, in pixels.
struct Region {
    int left;
    int top;
    int right;
    int bottom;

    bool holdsPointer() const
    {
        return pointerX >= left && pointerX < right && pointerY >= top && pointerY < bottom;
    }
};

constexpr Region TickerRegion{0, 400, 512, 480};
constexpr Region ScreenViewRegion{0, 16, 512, 400};
constexpr Region ZoomViewRegion{512, 16, 640, 144};
constexpr Region ColourColumnsRegion{512, 160, 640, 288};
constexpr Region BrightRegion{528, 296, 640, 328};
constexpr Region InvertRegion{528, 328, 640, 360};
constexpr Region CopyRegion{528, 360, 640, 392};
constexpr Region PasteRegion{528, 392, 640, 424};
constexpr Region SaveRegion{528, 424, 640, 456};
constexpr Region TitleRegion{0, 0, 640, 16};

constexpr int InkColumnLeft = 576;
constexpr int SwatchHeight = 16;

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
    drawCell(selectedCell.column, selectedCell.row, CellDrawMode::Zoom);
    drawCell(selectedCell.column, selectedCell.row, CellDrawMode::Colour);
    drawSelectionFrame(selectedCell.column, selectedCell.row);
}

void showSaved(const std::string& fileName)
{
    showStatus((fileName + " saved!").c_str());
}

// The commands, each run with the pointer and key of the pass.

void switchTicker()
{
    tickerRunState = tickerRunState == TickerRunning ? TickerStopped : TickerRunning;
    delayMs(TickerSwitchWait);
}

void selectCell()
{
    drawCell(selectedCell.column, selectedCell.row, CellDrawMode::Colour);
    selectedCell = {pointerX / CellViewSize, pointerY / CellViewSize - 1};
    drawSelectionFrame(selectedCell.column, selectedCell.row);
    drawCell(selectedCell.column, selectedCell.row, CellDrawMode::Zoom);
}

void setPixel()
{
    setCellPixel(selectedCell.column, selectedCell.row, zoomBit(), zoomLine(), 1);
    refreshSelectedCell();
    delayMs(PixelEditWait);
}

void pickColour()
{
    const int colour = (pointerY - ColourColumnsRegion.top) / SwatchHeight;
    if (pointerX < InkColumnLeft) {
        setCellPaper(selectedCell.column, selectedCell.row, colour);
    } else {
        setCellInk(selectedCell.column, selectedCell.row, colour);
    }
    refreshSelectedCell();
    delayMs(ColourPickWait);
}

void pressBright()
{
    flashButton(PanelButton::Bright, [] {
        toggleCellBright(selectedCell.column, selectedCell.row);
        refreshSelectedCell();
        return true;
    });
}

void pressInvert()
{
    flashButton(PanelButton::Invert, [] {
        invertCell(selectedCell.column, selectedCell.row);
        refreshSelectedCell();
        return true;
    });
}

void pressCopy()
{
    flashButton(PanelButton::Copy, [] {
        copyCell(selectedCell.column, selectedCell.row);
        return true;
    });
}

void pressPaste()
{
    flashButton(PanelButton::Paste, [] {
        pasteCell(selectedCell.column, selectedCell.row);
        refreshSelectedCell();
        return true;
    });
}

void pressSave()
{
    flashButton(PanelButton::Save, [] {
        const SaveResult saved = saveScreenFile();
        if (!saved.written) {
            return false;
        }
        showSaved(saved.fileName);
        return true;
    });
}

void previewBlackWhite()
{
    showStatus("Temporarily B/W");
    redrawScreenView(CellDrawMode::BlackWhite);
    delayMs(PreviewWait);
    showStatus("     Color     ");
    redrawScreenView(CellDrawMode::Colour);
}

void writeSpriteListing()
{
    const SaveResult saved = saveSpriteListing();
    if (saved.written) {
        showSaved(saved.fileName);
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
        case Trigger::ClickOnly: return keyCode == 0 && region.holdsPointer();
        case Trigger::KeyOrPointer: return keyCode == key || region.holdsPointer();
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
    {Trigger::ClickOnly, 0, ZoomViewRegion, setPixel},
    {Trigger::ClickOnly, 0, ColourColumnsRegion, pickColour},
    {Trigger::KeyOrPointer, 'B', BrightRegion, pressBright},
    {Trigger::KeyOrPointer, 'I', InvertRegion, pressInvert},
    {Trigger::KeyOrPointer, 'C', CopyRegion, pressCopy},
    {Trigger::KeyOrPointer, 'P', PasteRegion, pressPaste},
    {Trigger::KeyOrPointer, 'S', SaveRegion, pressSave},
    {Trigger::KeyOrPointer, 'W', TitleRegion, previewBlackWhite},
    {Trigger::KeyOnly, 'Z', NoRegion, writeSpriteListing},
};

// Reads at most one key; false when it is ESC.
bool readKeyCode()
{
    keyCode = 0;
    if (!keyWaiting()) {
        return true;
    }
    const int code = readKey();
    if (code == KeyEscape) {
        return false;
    }
    if (code == 0) {
        // An extended key: its scan code must not act as a letter.
        if (keyWaiting()) {
            readKey();
        }
        return true;
    }
    keyCode = upperCaseKey(code);
    return true;
}

void clearPixelUnderPointer()
{
    theMouse.hideCursor();
    if (ZoomViewRegion.holdsPointer()) {
        setCellPixel(selectedCell.column, selectedCell.row, zoomBit(), zoomLine(), 0);
        refreshSelectedCell();
        delayMs(PixelEditWait);
    }
    theMouse.showCursor();
}

// One pass of the main loop; false when ESC asks to leave.
bool runPass()
{
    if (tickerRunState > 0) {
        tickerStep();
    }
    if (!readKeyCode()) {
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
    if (tickerRunState < 0) {
        tickerRunState = TickerRunning;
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
        pacePass(tickerRunState != TickerRunning);
    }
}

void reportStartupFailure(const std::string& reason)
{
    writeErrorLine(("tapix: " + reason).c_str());
}

}  // namespace

int tapixMain(int argc, char* argv[])
{
    constexpr int StatusEscape = 1;
    constexpr int StatusGaveUp = 2;

    if (!allocateScreenImage()) {
        reportStartupFailure("not enough memory for the screen image");
        return StatusGaveUp;
    }
    setVideoMode(VideoModeGraphics);
    setColour(0);
    drawRectangle(RectangleFilled, 0, 0, 639, 479);
    setColour(7);
    drawText(TitleX, TitleY, titleText, 1);

    if (argc > 1) {
        if (!loadScreenFile(argv[1])) {
            const int error = errno;
            setVideoMode(VideoModeStartup);
            reportStartupFailure(std::string("cannot open '") + argv[1] +
                                 "': " + std::strerror(error));
            return StatusGaveUp;
        }
        drawLoadedScreenView();
    } else {
        blankScreenImage();
        redrawScreenView(CellDrawMode::Colour);
    }
    drawControlPanel();
    drawLogo();
    drawColourColumns(0, 0, 7);
    activatePointer();
    ticker.text = loadTickerText(argc > 2 ? argv[2] : nullptr);
    prepareTicker();
    tickerRunState = TickerWaiting;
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

// SPDX-License-Identifier: GPL-2.0-or-later
// Window events turned into keystrokes and mouse driver input: the keyboard and mouse
// driver services of the window backend.
#include "platform/sdl/sdl_backend.h"

#include "platform/keyboard.h"
#include "platform/mouse_driver.h"
#include "platform/signals.h"
#include "platform/window.h"

#include <array>
#include <utility>

namespace sdl {

namespace {

constexpr int KeyEnter = 13;
constexpr int KeyBackspace = 8;
constexpr int KeyTab = 9;
constexpr int FirstPrintable = 32;
constexpr int LastPrintable = 126;

struct ExtendedKey {
    SDL_Scancode scancode;
    int pcScanCode;
};

// Cursor, editing and function keys with the PC's scan codes.
constexpr std::array<ExtendedKey, 22> ExtendedKeys = {{
    {SDL_SCANCODE_UP, 72},     {SDL_SCANCODE_DOWN, 80},     {SDL_SCANCODE_LEFT, 75},
    {SDL_SCANCODE_RIGHT, 77},  {SDL_SCANCODE_HOME, 71},     {SDL_SCANCODE_END, 79},
    {SDL_SCANCODE_PAGEUP, 73}, {SDL_SCANCODE_PAGEDOWN, 81}, {SDL_SCANCODE_INSERT, 82},
    {SDL_SCANCODE_DELETE, 83}, {SDL_SCANCODE_F1, 59},       {SDL_SCANCODE_F2, 60},
    {SDL_SCANCODE_F3, 61},     {SDL_SCANCODE_F4, 62},       {SDL_SCANCODE_F5, 63},
    {SDL_SCANCODE_F6, 64},     {SDL_SCANCODE_F7, 65},       {SDL_SCANCODE_F8, 66},
    {SDL_SCANCODE_F9, 67},     {SDL_SCANCODE_F10, 68},      {SDL_SCANCODE_F11, 133},
    {SDL_SCANCODE_F12, 134},
}};

// The number pad with Num Lock off; with it on, its digits arrive as text.
constexpr std::array<ExtendedKey, 10> KeypadKeys = {{
    {SDL_SCANCODE_KP_8, 72},
    {SDL_SCANCODE_KP_2, 80},
    {SDL_SCANCODE_KP_4, 75},
    {SDL_SCANCODE_KP_6, 77},
    {SDL_SCANCODE_KP_7, 71},
    {SDL_SCANCODE_KP_1, 79},
    {SDL_SCANCODE_KP_9, 73},
    {SDL_SCANCODE_KP_3, 81},
    {SDL_SCANCODE_KP_0, 82},
    {SDL_SCANCODE_KP_PERIOD, 83},
}};

// Alt with a letter or digit: the scan codes of the PC keyboard's rows.
constexpr std::array<int, 26> AltLetterScanCodes = {
    30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
    49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44,
};
constexpr int AltOneScanCode = 120;  // Alt+1..Alt+9 are 120..128, Alt+0 129
constexpr int AltZeroScanCode = 129;

int scanCodeIn(const auto& table, SDL_Scancode scancode)
{
    for (const ExtendedKey& key : table) {
        if (key.scancode == scancode) {
            return key.pcScanCode;
        }
    }
    return 0;
}

// An Alt+key that no text followed goes in as the extended key.
void takePendingAltKey()
{
    Backend& state = backend();
    if (state.altScanCodePending != 0) {
        state.keys.pushExtended(state.altScanCodePending);
        state.altScanCodePending = 0;
    }
}

// The letter a Ctrl shortcut means: the key's own Latin letter, else (a layout of another
// alphabet) the letter engraved where the key lies on a US keyboard, as desktop programs
// take it; 0 for no letter key.
SDL_Keycode shortcutLetter(const SDL_Keysym& key)
{
    if (key.sym >= SDLK_a && key.sym <= SDLK_z) {
        return key.sym;
    }
    if (key.sym > LastPrintable && (key.sym & SDLK_SCANCODE_MASK) == 0 &&
        key.scancode >= SDL_SCANCODE_A && key.scancode <= SDL_SCANCODE_Z) {
        return SDLK_a + (key.scancode - SDL_SCANCODE_A);
    }
    return SDLK_UNKNOWN;
}

// Keys that give no text: control characters and extended keys. Printable
// characters come from the text events, which know the keyboard layout.
void keyDown(const SDL_KeyboardEvent& event)
{
    Backend& state = backend();
    const SDL_Keysym& key = event.keysym;
    const bool alt = (key.mod & KMOD_ALT) != 0;
    const bool ctrl = (key.mod & KMOD_CTRL) != 0;
    takePendingAltKey();
    state.keyTextPending = false;

    switch (key.sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        if (alt) {
            if (event.repeat == 0) {
                toggleFullScreen();
            }
            return;
        }
        state.keys.pushCharacter(KeyEnter);
        return;
    case SDLK_ESCAPE: state.keys.pushCharacter(KeyEscape); return;
    case SDLK_BACKSPACE: state.keys.pushCharacter(KeyBackspace); return;
    case SDLK_TAB: state.keys.pushCharacter(KeyTab); return;
    default: break;
    }

    // As on the PC, Alt+letter is an extended key, once its text shows it was not AltGr
    // (textInput).
    if (alt && !ctrl && altScanCode(key.sym) != 0) {
        state.altScanCodePending = altScanCode(key.sym);
        state.altKeyPending = key.sym;
        state.altShiftPending = (key.mod & KMOD_SHIFT) != 0;
        return;
    }
    const SDL_Keycode letter = ctrl && !alt ? shortcutLetter(key) : SDLK_UNKNOWN;
    if (letter != SDLK_UNKNOWN) {
        // Ctrl+Shift+Z redoes, as Ctrl+Y does.
        const bool redo = letter == SDLK_z && (key.mod & KMOD_SHIFT) != 0;
        state.keys.pushCharacter(redo ? KeyCtrlY : letter - SDLK_a + 1);
        // Another alphabet's letter comes as text too, which is not a key of its own.
        state.keyTextPending = true;
        return;
    }
    int scanCode = scanCodeIn(ExtendedKeys, key.scancode);
    // Shift+F11 and Shift+F12 have codes of their own, as on the PC.
    constexpr int ShiftedFunctionKey = 2;
    if ((key.mod & KMOD_SHIFT) != 0 &&
        (key.scancode == SDL_SCANCODE_F11 || key.scancode == SDL_SCANCODE_F12)) {
        scanCode += ShiftedFunctionKey;
    }
    if (scanCode == 0 && (key.mod & KMOD_NUM) == 0) {
        scanCode = scanCodeIn(KeypadKeys, key.scancode);
    }
    if (scanCode != 0) {
        state.keys.pushExtended(scanCode);
    }
}

// The code points of UTF-8 text; a broken sequence gives nothing for its bytes.
template <typename Take> void eachCharacter(const char* text, Take take)
{
    for (const auto* c = reinterpret_cast<const unsigned char*>(text); *c != '\0';) {
        int length = *c < 0x80 ? 1 : *c >= 0xF0 ? 4 : *c >= 0xE0 ? 3 : *c >= 0xC0 ? 2 : 0;
        if (length == 0) {
            ++c;
            continue;
        }
        char32_t character = length == 1 ? *c : *c & (0x3F >> (length - 1));
        int i = 1;
        for (; i < length && (c[i] & 0xC0) == 0x80; ++i) {
            character = (character << 6) | (c[i] & 0x3F);
        }
        if (i == length) {
            take(character);
        }
        c += i;
    }
}

// Whether an Alt+key's text is the key's own: Alt leaves the text as the key gives it
// (in capitals with Caps Lock, its other ASCII character with Shift), AltGr makes another.
bool isTextOfKey(const char* text, SDL_Keycode key, bool shift)
{
    const auto first = static_cast<unsigned char>(text[0]);
    if (first == '\0' || text[1] != '\0') {
        return false;
    }
    const bool capital = first >= 'A' && first <= 'Z' && first + ('a' - 'A') == key;
    return first == key || capital || (shift && first >= FirstPrintable && first <= LastPrintable);
}

void textInput(const char* text)
{
    Backend& state = backend();
    if (state.keyTextPending) {
        state.keyTextPending = false;
        return;
    }
    if (state.altScanCodePending != 0) {
        if (isTextOfKey(text, state.altKeyPending, state.altShiftPending)) {
            takePendingAltKey();
            return;
        }
        state.altScanCodePending = 0;
    }
    eachCharacter(text, [&state](char32_t character) {
        if (character >= FirstPrintable && character <= LastPrintable) {
            state.keys.pushCharacter(static_cast<int>(character));
        } else if (character > LastPrintable) {
            state.keys.pushCharacter(codePage866Code(character));
        }
    });
}

void movePointerTo(int windowX, int windowY)
{
    Backend& state = backend();
    if (state.window == nullptr || !state.driver.has_value()) {
        return;
    }
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(state.window, &width, &height);
    const ScreenPoint point = screenPointAt(pictureLayout(width, height), windowX, windowY);
    state.driver->movePointer(point.x, point.y);
}

void mouseButton(const SDL_MouseButtonEvent& event)
{
    Backend& state = backend();
    if (!state.driver.has_value()) {
        return;
    }
    MouseButtonBit button = MouseButtonBit::Left;
    switch (event.button) {
    case SDL_BUTTON_LEFT: button = MouseButtonBit::Left; break;
    case SDL_BUTTON_RIGHT: button = MouseButtonBit::Right; break;
    case SDL_BUTTON_MIDDLE: button = MouseButtonBit::Middle; break;
    default: return;
    }
    if (!state.clickPlaceStale) {
        movePointerTo(event.x, event.y);
    }
    if (event.state == SDL_PRESSED) {
        state.driver->pressButton(button);
    } else {
        state.driver->releaseButton(button);
    }
}

// The window moved or changed size under a pointer that stood still (full screen and back,
// a resize): SDL reports no motion then, and its changes of its own make no window event
// either, so the pointer is placed again from where it really is whenever the window's
// place or size is no longer what it was.
void followWindowGeometry()
{
    Backend& state = backend();
    if (state.window == nullptr) {
        return;
    }
    SDL_Rect now{};
    SDL_GetWindowPosition(state.window, &now.x, &now.y);
    SDL_GetWindowSize(state.window, &now.w, &now.h);
    const SDL_Rect& was = state.pointerGeometry;
    if (now.x == was.x && now.y == was.y && now.w == was.w && now.h == was.h) {
        return;
    }
    state.pointerGeometry = now;
    if (SDL_GetMouseFocus() != state.window) {
        return;
    }
    int rootX = 0;
    int rootY = 0;
    SDL_GetGlobalMouseState(&rootX, &rootY);
    movePointerTo(rootX - now.x, rootY - now.y);
    // SDL gives a click the place of the last motion it saw, which is now stale.
    state.clickPlaceStale = true;
}

void windowEvent(const SDL_WindowEvent& event)
{
    Backend& state = backend();
    switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE: state.closeRequested = true; break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_RESTORED: state.redrawSurface(); break;
    default: break;
    }
}

// SDL hands over the name (or dropped text) for us to free.
void drop(const SDL_DropEvent& event)
{
    if (event.file == nullptr) {
        return;
    }
    if (event.type == SDL_DROPFILE && !backend().dropUrisWatched) {
        backend().drops.push_back({event.file, ""});
    }
    SDL_free(event.file);
}

EmulatedMouseDriver& driver()
{
    Backend& state = backend();
    if (!state.driver.has_value()) {
        // Before SDL starts, which then leaves these signals to the program.
        installSignalHandlers();
        state.driver.emplace(startVideo());
    }
    return *state.driver;
}

}  // namespace

int altScanCode(SDL_Keycode key)
{
    if (key >= SDLK_a && key <= SDLK_z) {
        return AltLetterScanCodes[static_cast<std::size_t>(key - SDLK_a)];
    }
    if (key >= SDLK_1 && key <= SDLK_9) {
        return AltOneScanCode + (key - SDLK_1);
    }
    return key == SDLK_0 ? AltZeroScanCode : 0;
}

void takeEvents()
{
    Backend& state = backend();
    if (!state.videoReady) {
        return;
    }
    // Asking SDL costs a running ticker's pass several times what asking the window system
    // does; SDL is still asked now and then for what it does by the clock (the screen saver).
    constexpr int LongestUnasked = 25;
    if (++state.passesUnasked < LongestUnasked && !windowSystemHasEvents()) {
        takeQueuedEvents();
        return;
    }
    state.passesUnasked = 0;
    SDL_PumpEvents();
    takeQueuedEvents();
}

void takeQueuedEvents()
{
    if (!backend().videoReady) {
        return;
    }
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1) {
        handleEvent(event);
    }
    // A key's text event comes right after it, in the same batch.
    takePendingAltKey();
    followWindowGeometry();
}

bool nothingPending()
{
    const Backend& state = backend();
    const bool buttons = state.driver.has_value() && state.driver->buttonsToReport() != 0;
    return state.videoReady && !sdl::leaving() && !state.keys.waiting() && !buttons;
}

bool waitForEvent()
{
    if (!backend().videoReady) {
        return false;
    }
    wakeOnLeaveSignals();
    SDL_Event event;
    if (!waitForWindowEvent(event)) {
        return false;
    }
    handleEvent(event);
    takeQueuedEvents();
    return true;
}

void handleEvent(const SDL_Event& event)
{
    if (event.type != SDL_TEXTINPUT) {
        takePendingAltKey();
    }
    switch (event.type) {
    case SDL_QUIT: backend().closeRequested = true; break;
    case SDL_WINDOWEVENT: windowEvent(event.window); break;
    case SDL_KEYDOWN: keyDown(event.key); break;
    case SDL_TEXTINPUT: textInput(event.text.text); break;
    case SDL_MOUSEMOTION:
        backend().clickPlaceStale = false;
        movePointerTo(event.motion.x, event.motion.y);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: mouseButton(event.button); break;
    case SDL_DROPFILE:
    case SDL_DROPTEXT: drop(event.drop); break;
    case SDL_SYSWMEVENT:
        takeFrameSize(event.syswm.msg);
        takeWindowSystemEvent(event.syswm.msg);
        break;
    default: break;
    }
}

}  // namespace sdl

// Driver calls and key reads answer from the events the pass's pacing (or a wait) took:
// the window system is asked once a pass, not once a call.
void callMouseDriver(MouseRegisters& registers)
{
    // The first call, the mouse's reset at start-up, is where video starts.
    sdl::driver().call(registers);
}

bool keyWaiting()
{
    const sdl::Backend& state = sdl::backend();
    return sdl::leaving() || state.keys.waiting();
}

int readKey()
{
    sdl::Backend& state = sdl::backend();
    for (;;) {
        // Each close request is one ESC: the program may ask before it leaves.
        if (state.closeRequested) {
            state.closeRequested = false;
            return KeyEscape;
        }
        if (sdl::leaving() || !state.videoReady) {
            return KeyEscape;
        }
        if (state.keys.waiting()) {
            return state.keys.read();
        }
        sdl::presentFrame();
        if (!sdl::waitForEvent()) {
            return KeyEscape;
        }
    }
}

bool shiftHeld()
{
    return (SDL_GetModState() & KMOD_SHIFT) != 0;
}

// The drop events come in with every pass's key and mouse polls.
bool takeDroppedFile(std::string& name, std::string& refusal)
{
    std::deque<DroppedItem>& drops = sdl::backend().drops;
    if (drops.empty()) {
        return false;
    }
    name = std::move(drops.front().name);
    refusal = std::move(drops.front().refusal);
    drops.pop_front();
    return true;
}

// SPDX-License-Identifier: GPL-2.0-or-later
// The window's key events as the program reads them: the PC's scan codes for the keys
// that give no text, control characters for Ctrl, Alt+letter or digit as extended keys,
// and text outside ASCII in code page 866. No window is opened: the events are made here.
#include "platform/keyboard.h"
#include "platform/sdl/sdl_backend.h"

#include <SDL.h>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// An extended key reads as 0 and then its scan code.
std::vector<int> extended(int scanCode)
{
    // Up, scan code 72, becomes {0, 72}: two entries, because codesOf reads the prefix and the
    // scan code separately.
    return {ExtendedKeyPrefix, scanCode};
}

// One key press and the codes it must leave in the queue. The sym follows the keyboard layout and
// the scancode the key's place, so the two can name different letters, as in the Cyrillic cases.
struct KeyCase {
    // Becomes the end of the test's name, so it must be unique and hold no spaces or punctuation.
    const char* name;
    SDL_Keycode sym;
    SDL_Scancode scancode;
    Uint16 mod;
    const char* text;  // the text event the window system sends after the key, if any
    std::vector<int> codes;
};

// Sends the key press and then its text, if there is one, through sdl::handleEvent and returns
// what has gathered in the queue. Both events come before the first read, so a key that gave a
// code for each of them would show up as an extra entry.
std::vector<int> codesOf(const KeyCase& c)
{
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = c.sym;
    key.key.keysym.scancode = c.scancode;
    key.key.keysym.mod = c.mod;
    sdl::handleEvent(key);
    if (c.text != nullptr) {
        SDL_Event text{};
        text.type = SDL_TEXTINPUT;
        // The texts here are at most three bytes and strncpy fills up with zeros, so the text is
        // terminated.
        std::strncpy(text.text.text, c.text, sizeof text.text.text - 1);
        sdl::handleEvent(text);
    }
    std::vector<int> codes;
    // The queue is read only while a code waits, and the loop leaves it empty.
    while (sdl::backend().keys.waiting()) {
        codes.push_back(sdl::backend().keys.read());
    }
    return codes;
}

class SdlKeys : public testing::TestWithParam<KeyCase> {
protected:
    // The backend is shared by the cases, so a queued code or a half-finished key from one could
    // otherwise change what the next one reads.
    void SetUp() override
    {
        sdl::backend().keys.clear();
        sdl::backend().keyTextPending = false;
        sdl::backend().altScanCodePending = 0;
    }
};

TEST_P(SdlKeys, ReadAsThePcsKeyboardGivesThem)
{
    EXPECT_EQ(codesOf(GetParam()), GetParam().codes);
}

// Alt with a letter or digit gives the scan code and drops the text. Under the right Alt the text
// decides: "m" on the M key is still Alt+M, but "@" on Q reads as '@'. The left Alt with Shift and
// 1 stays Alt+1 though its text is "!". Text goes from UTF-8 to code page 866: D0 96 is U+0416 and
// reads as 0x86. A character without a code there becomes '?', and a lead byte without its
// continuation is dropped while the x after it is kept.
const KeyCase Cases[] = {
    {"Letter", SDLK_a, SDL_SCANCODE_A, KMOD_NONE, "a", {'a'}},
    {"ShiftedLetter", SDLK_a, SDL_SCANCODE_A, KMOD_LSHIFT, "A", {'A'}},
    {"Escape", SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, KMOD_NONE, nullptr, {KeyEscape}},
    {"Enter", SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_NONE, nullptr, {13}},
    {"KeypadEnter", SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, KMOD_NONE, nullptr, {13}},
    {"Backspace", SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, KMOD_NONE, nullptr, {8}},
    {"Tab", SDLK_TAB, SDL_SCANCODE_TAB, KMOD_NONE, nullptr, {9}},
    {"Up", SDLK_UP, SDL_SCANCODE_UP, KMOD_NONE, nullptr, extended(72)},
    {"PageDown", SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN, KMOD_NONE, nullptr, extended(81)},
    {"Delete", SDLK_DELETE, SDL_SCANCODE_DELETE, KMOD_NONE, nullptr, extended(83)},
    {"F1", SDLK_F1, SDL_SCANCODE_F1, KMOD_NONE, nullptr, extended(59)},
    {"F10", SDLK_F10, SDL_SCANCODE_F10, KMOD_NONE, nullptr, extended(68)},
    {"F12", SDLK_F12, SDL_SCANCODE_F12, KMOD_NONE, nullptr, extended(134)},
    {"KeypadHomeWithoutNumLock", SDLK_KP_7, SDL_SCANCODE_KP_7, KMOD_NONE, nullptr, extended(71)},
    {"KeypadDigitWithNumLock", SDLK_KP_7, SDL_SCANCODE_KP_7, KMOD_NUM, "7", {'7'}},
    {"CtrlA", SDLK_a, SDL_SCANCODE_A, KMOD_LCTRL, nullptr, {1}},
    {"CtrlZ", SDLK_z, SDL_SCANCODE_Z, KMOD_RCTRL, nullptr, {KeyCtrlZ}},
    {"CtrlY", SDLK_y, SDL_SCANCODE_Y, KMOD_LCTRL, nullptr, {KeyCtrlY}},
    {"CtrlShiftZ", SDLK_z, SDL_SCANCODE_Z, KMOD_LCTRL | KMOD_LSHIFT, nullptr, {KeyCtrlY}},
    {"AltA", SDLK_a, SDL_SCANCODE_A, KMOD_LALT, "a", extended(30)},
    {"AltM", SDLK_m, SDL_SCANCODE_M, KMOD_RALT, "m", extended(50)},
    {"AltZ", SDLK_z, SDL_SCANCODE_Z, KMOD_LALT, "z", extended(44)},
    {"Alt1", SDLK_1, SDL_SCANCODE_1, KMOD_LALT, "1", extended(120)},
    {"Alt9", SDLK_9, SDL_SCANCODE_9, KMOD_LALT, "9", extended(128)},
    {"Alt0", SDLK_0, SDL_SCANCODE_0, KMOD_LALT, "0", extended(129)},
    {"AltF1", SDLK_F1, SDL_SCANCODE_F1, KMOD_LALT, nullptr, extended(59)},
    {"AltWithCapsLock", SDLK_a, SDL_SCANCODE_A, KMOD_LALT | KMOD_CAPS, "A", extended(30)},
    {"AltShift1", SDLK_1, SDL_SCANCODE_1, KMOD_LALT | KMOD_LSHIFT, "!", extended(120)},
    {"AltGrAt", SDLK_q, SDL_SCANCODE_Q, KMOD_RALT, "@", {'@'}},
    {"AltGrEuroHasNoCode", SDLK_e, SDL_SCANCODE_E, KMOD_RALT, "\xE2\x82\xAC", {'?'}},
    {"AltGrBrace", SDLK_7, SDL_SCANCODE_7, KMOD_RALT, "{", {'{'}},
    // A Russian layout: the key engraved Z gives я, and Ctrl with it is Ctrl+Z.
    {"CtrlOnACyrillicKey", 0x44F, SDL_SCANCODE_Z, KMOD_LCTRL, "\xD1\x8F", {KeyCtrlZ}},
    {"CtrlShiftOnACyrillicKey",
     0x44F,
     SDL_SCANCODE_Z,
     KMOD_LCTRL | KMOD_LSHIFT,
     "\xD0\xAF",
     {KeyCtrlY}},
    {"CyrillicCapitalA", SDLK_f, SDL_SCANCODE_F, KMOD_NONE, "\xD0\x90", {0x80}},
    {"CyrillicSmallYa", SDLK_z, SDL_SCANCODE_Z, KMOD_NONE, "\xD1\x8F", {0xEF}},
    {"BoxDrawing", SDLK_UNKNOWN, SDL_SCANCODE_UNKNOWN, KMOD_NONE, "\xE2\x95\xAC", {0xCE}},
    {"PoundHasNoCode", SDLK_3, SDL_SCANCODE_3, KMOD_LSHIFT, "\xC2\xA3", {'?'}},
    {"BrokenSequenceGivesNothing", SDLK_UNKNOWN, SDL_SCANCODE_UNKNOWN, KMOD_NONE, "\xD0x", {'x'}},
    {"TextOfTwoCharacters",
     SDLK_UNKNOWN,
     SDL_SCANCODE_UNKNOWN,
     KMOD_NONE,
     "\xD0\x96!",
     {0x86, '!'}},
};

// The generator names each test after its case, ending in CtrlA for example, where the default
// would be its index.
INSTANTIATE_TEST_SUITE_P(Keys, SdlKeys, testing::ValuesIn(Cases),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

}  // namespace

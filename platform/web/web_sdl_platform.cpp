// SPDX-License-Identifier: GPL-2.0-or-later
// The window backend in a web page: SDL's emscripten driver on the page's canvas, which
// the page itself scales; sleeps hand the browser its turn instead of spinning. Files the
// page is given come in as drops on the window, and the page knows of unsaved work.
#include "platform/sdl/sdl_platform.h"

#include <cstdint>
#include <string>

#include <emscripten.h>

namespace sdl {

bool startVideoDriver()
{
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "emscripten");
    return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

bool hostScalesWindow()
{
    return true;
}

bool leaveSignalsCome()
{
    return false;
}

// SDL's emscripten driver copies the whole surface into the canvas on every update; here
// only the rectangles that changed are put there, straight from the surface: an ImageData
// over the surface's bytes in the program's memory, whose dirty rectangle is put, so that
// nothing is copied or made per update. The surface's unused fourth byte is the canvas's
// alpha, which the palette sets (sdl_video.cpp). The ImageData is made again when the
// memory grows (its buffer is then another) or the surface changes.
// clang-format off
EM_JS(void, putRowsOnCanvas, (const std::uint8_t* pixels, int pitch, int surfaceHeight, int x, int y,
                              int width, int height), {
    const canvas = Module["canvas"];
    let state = Module.tapixCanvas;
    if (state === undefined || state.canvas !== canvas || state.buffer !== HEAPU8.buffer ||
        state.pixels !== pixels || state.image.width * 4 !== pitch || state.image.height !== surfaceHeight) {
        const bytes = new Uint8ClampedArray(HEAPU8.buffer, pixels, pitch * surfaceHeight);
        state = Module.tapixCanvas = {canvas: canvas, context: canvas.getContext("2d"), buffer: HEAPU8.buffer,
                                      pixels: pixels, image: new ImageData(bytes, pitch / 4, surfaceHeight)};
    }
    state.context.putImageData(state.image, 0, 0, x, y, width, height);
});
// clang-format on

bool updateWindowRects(SDL_Window*, SDL_Surface* surface, const SDL_Rect* rects, int count)
{
    for (int i = 0; i < count; ++i) {
        putRowsOnCanvas(static_cast<const std::uint8_t*>(surface->pixels), surface->pitch,
                        surface->h, rects[i].x, rects[i].y, rects[i].w, rects[i].h);
    }
    return true;
}

// Settles once the page has had input: a pointer, key, wheel, touch or drop event, a resize,
// the page shown, hidden or made full screen, or Module.tapixWakeUp called. It settles a
// task later, so that SDL's own listeners for the same event have queued theirs by then.
// clang-format off
EM_ASYNC_JS(void, waitForPageInput, (), {
    await new Promise((settle) => {
        const names = ["pointerdown", "pointerup", "pointermove", "mousedown", "mouseup",
                       "mousemove", "wheel", "keydown", "keyup", "keypress", "touchstart",
                       "touchmove", "touchend", "touchcancel", "drop", "resize", "focus",
                       "blur", "visibilitychange", "fullscreenchange", "change", "input",
                       "message"];
        const options = {capture: true, passive: true};
        const inputCame = () => {
            for (const name of names) {
                window.removeEventListener(name, inputCame, options);
            }
            Module.tapixWakeUp = undefined;
            setTimeout(settle, 0);
        };
        // For the page's own code that gives the program something without an event.
        Module.tapixWakeUp = inputCame;
        for (const name of names) {
            window.addEventListener(name, inputCame, options);
        }
    });
});
// clang-format on

// clang-format off
EM_JS(void, tellPageOfUnsavedWork, (bool unsaved), {
    Module.tapixUnsavedWork = unsaved;
});
// clang-format on

// The page's beforeunload listener reads it, without a call into the program.
void holdUnsavedWork(bool unsaved)
{
    tellPageOfUnsavedWork(unsaved);
}

// SDL's own wait polls every millisecond in a page; this one sleeps until input comes.
bool waitForWindowEvent(SDL_Event& event)
{
    while (SDL_PollEvent(&event) == 0) {
        waitForPageInput();
    }
    return true;
}

void sleepUntil(std::chrono::steady_clock::time_point deadline)
{
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    // Asyncify unwinds to the browser's event loop and comes back here after the time.
    emscripten_sleep(left.count() > 0 ? static_cast<unsigned>(left.count()) : 0);
}

}  // namespace sdl

// Called by the page once it has kept a file it was given (tapixKeepFile): the program
// opens it at its next pass, as a file dropped on a desktop window.
extern "C" EMSCRIPTEN_KEEPALIVE void tapixDropFile(const char* name)
{
    SDL_Event event{};
    event.drop.type = SDL_DROPFILE;
    event.drop.file = SDL_strdup(name);
    if (event.drop.file != nullptr && SDL_PushEvent(&event) != 1) {
        SDL_free(event.drop.file);
    }
}

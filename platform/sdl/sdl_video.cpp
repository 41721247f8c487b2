// SPDX-License-Identifier: GPL-2.0-or-later
// The window: starting SDL video, the graphics mode switch, full screen and presentation.
#include "platform/sdl/sdl_backend.h"
#include "platform/sdl/sdl_platform.h"

#include "platform/console.h"
#include "platform/files.h"
#include "platform/framebuffer.h"
#include "platform/graphics_surface.h"
#include "platform/window.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <string>

namespace sdl {

namespace {

constexpr int DirectBytesPerPixel = 4;
constexpr std::uint32_t StagingFormat = SDL_PIXELFORMAT_ARGB8888;
constexpr int ChannelShift = 8;
constexpr std::uint32_t ChannelMask = 0xFF;

// Without a window system SDL falls back to drawing off screen, which for this program
// is no display at all; only a driver named in SDL_VIDEODRIVER is taken as it is.
bool initVideo()
{
    if (std::getenv("SDL_VIDEODRIVER") != nullptr) {
        return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    }
    return startVideoDriver();
}

// How long the window waits, hidden, for the window manager to say how large its frame is.
constexpr auto FrameWait = std::chrono::milliseconds(500);

// 640x480 times the largest whole factor that fits the usable desktop together with the
// window manager's frame around it.
int windowScale(SDL_Point frame)
{
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) {
        return 1;
    }
    return std::max(
        1, std::min((usable.w - frame.x) / ScreenWidth, (usable.h - frame.y) / ScreenHeight));
}

// A smaller factor where the frame takes the room of the one the window was made at.
void fitFrame(SDL_Window* window, SDL_Point frame)
{
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window, &width, &height);
    const int scale = windowScale(frame);
    if (ScreenWidth * scale < width) {
        SDL_SetWindowSize(window, ScreenWidth * scale, ScreenHeight * scale);
        SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
}

SDL_Window* createWindow()
{
    Backend& state = backend();
    state.frameAwaited.reset();
    const int scale = hostScalesWindow() ? 1 : windowScale({0, 0});
    SDL_Window* window = SDL_CreateWindow(
        state.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, ScreenWidth * scale,
        ScreenHeight * scale, SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
    if (window == nullptr || scale == 1) {
        return window;
    }
    SDL_Point frame{};
    if (askWindowFrameSize(window, FrameWait, frame)) {
        fitFrame(window, frame);
    } else {
        // A busy window manager answers late, once the window is shown: it comes as a
        // window-system event.
        state.frameAwaited = SDL_Point{ScreenWidth * scale, ScreenHeight * scale};
        SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    }
    return window;
}

void openWindow()
{
    Backend& state = backend();
    if (state.window != nullptr || !startVideo()) {
        return;
    }
    // Nothing could ever be shown or typed: give up as start-up does without its file.
    constexpr int StatusGaveUp = 2;
    state.window = createWindow();
    if (state.window == nullptr) {
        const std::string line = std::string("tapix: no window could be opened: ") + SDL_GetError();
        writeErrorLine(line.c_str());
        exitProgram(StatusGaveUp);
    }
    state.serverPresents = startServerPresentation(state.window);
    // SDL draws only into 8-bit channels: on a deeper or palette display the window is
    // made again on a visual of that kind, and without one nothing can be shown.
    if (!state.serverPresents && SDL_GetWindowSurface(state.window) == nullptr) {
        const std::string format = displayFormat(state.window);
        const std::string visual = drawableVisual(state.window);
        SDL_DestroyWindow(state.window);
        state.window = nullptr;
        if (!visual.empty()) {
            SDL_SetHint(SDL_HINT_VIDEO_X11_WINDOW_VISUALID, visual.c_str());
            state.window = createWindow();
        }
        if (state.window == nullptr || SDL_GetWindowSurface(state.window) == nullptr) {
            const std::string line = "tapix: cannot draw on this display: its pixel format (" +
                format + ") is not one SDL can draw into";
            writeErrorLine(line.c_str());
            exitProgram(StatusGaveUp);
        }
    }
    watchDisplayConnection(state.window);
    giveWindowIcons(state.window);
    state.dropUrisWatched = watchDroppedUris(state.window);
    // Also a program that never waits for events ends on a leave signal in time.
    wakeOnLeaveSignals();
    // The program's own pointer is drawn into the picture instead.
    SDL_ShowCursor(SDL_DISABLE);
    SDL_StartTextInput();
    state.redrawSurface();
    // On the server the window is shown by the first presentation, with its picture; the
    // window surface is shown at once, as it can be drawn only once shown.
    if (!state.serverPresents) {
        SDL_ShowWindow(state.window);
        state.shown = true;
        presentFrame();
    }
}

std::array<std::uint32_t, FramebufferColours> mappedPalette(const SDL_PixelFormat* format)
{
    // A surface's unused bits set: the web page shows the surface's words as they are,
    // where those bits are alpha; window systems ignore them.
    const std::uint32_t unused = ~(format->Rmask | format->Gmask | format->Bmask | format->Amask);
    std::array<std::uint32_t, FramebufferColours> palette{};
    for (int i = 0; i < FramebufferColours; ++i) {
        const std::uint32_t rgb = FramebufferRgb[i];
        palette[i] =
            SDL_MapRGB(format, static_cast<Uint8>((rgb >> (2 * ChannelShift)) & ChannelMask),
                       static_cast<Uint8>((rgb >> ChannelShift) & ChannelMask),
                       static_cast<Uint8>(rgb & ChannelMask)) |
            unused;
    }
    return palette;
}

PointerOverlay pointerOverlay()
{
    const Backend& state = backend();
    return state.driver.has_value() ? pointerOverlayOf(*state.driver) : PointerOverlay{};
}

// Copies the changed parts of the staging picture into a surface of another format.
void convertIntoSurface(const ChangedArea& changed, SDL_Surface* surface)
{
    const Backend& state = backend();
    const int stagingPitch = surface->w * static_cast<int>(sizeof(std::uint32_t));
    const int bytesPerPixel = surface->format->BytesPerPixel;
    for (const RowSpan& rows : changed.rows) {
        const std::uint32_t* from =
            state.staging.data() + static_cast<std::size_t>(rows.first) * surface->w + changed.x;
        auto* to = static_cast<std::byte*>(surface->pixels) +
            static_cast<std::ptrdiff_t>(rows.first) * surface->pitch +
            static_cast<std::ptrdiff_t>(changed.x) * bytesPerPixel;
        SDL_ConvertPixels(changed.width, rows.count, StagingFormat, from, stagingPitch,
                          surface->format->format, to, surface->pitch);
    }
}

Backend theBackend;

}  // namespace

Backend& backend()
{
    return theBackend;
}

bool startVideo()
{
    Backend& state = backend();
    if (state.videoTried) {
        return state.videoReady;
    }
    state.videoTried = true;
    // A GPU-backed renderer runs on the CPU under a virtual X server and costs far more
    // than converting the changed rows ourselves.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (!initVideo()) {
        const std::string line =
            std::string("tapix: no display could be opened: ") + SDL_GetError();
        writeErrorLine(line.c_str());
        return false;
    }
    // Also when main simply returns, so that the window system is left tidy.
    std::atexit(SDL_Quit);
    state.videoReady = true;
    return true;
}

void closeWindow()
{
    Backend& state = backend();
    if (state.window == nullptr) {
        return;
    }
    SDL_StopTextInput();
    stopServerPresentation();
    state.serverPresents = false;
    state.shown = false;
    SDL_DestroyWindow(state.window);
    state.window = nullptr;
    state.windowedBounds.reset();
    state.frameAwaited.reset();
    state.paletteFormat = SDL_PIXELFORMAT_UNKNOWN;
    state.redrawSurface();
}

void takeFrameSize(const SDL_SysWMmsg* message)
{
    Backend& state = backend();
    SDL_Point frame{};
    if (!state.frameAwaited.has_value() || state.window == nullptr ||
        !frameSizeCame(message, state.window, frame)) {
        return;
    }
    const SDL_Point made = *state.frameAwaited;
    state.frameAwaited.reset();
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(state.window, &width, &height);
    // Not over a size the user chose, nor in full screen.
    if (width == made.x && height == made.y && !state.windowedBounds.has_value() &&
        (SDL_GetWindowFlags(state.window) & SDL_WINDOW_FULLSCREEN_DESKTOP) == 0) {
        fitFrame(state.window, frame);
    }
}

void toggleFullScreen()
{
    Backend& state = backend();
    if (state.window == nullptr) {
        return;
    }
    SDL_Window* window = state.window;
    if (state.windowedBounds.has_value()) {
        const SDL_Rect bounds = *state.windowedBounds;
        state.windowedBounds.reset();
        SDL_SetWindowPosition(window, bounds.x, bounds.y);
        SDL_SetWindowSize(window, bounds.w, bounds.h);
    } else if ((SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        SDL_SetWindowFullscreen(window, 0);
    } else if (windowSystemMakesFullScreen(window)) {
        SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else {
        // Nobody would grant the request, and SDL would take the display's size for the
        // window's; with nothing else placing windows, it is simply made to cover the display.
        SDL_Rect display{};
        if (!currentDisplayBounds(window, display) &&
            SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window)), &display) != 0) {
            return;
        }
        SDL_Rect windowed{};
        SDL_GetWindowPosition(window, &windowed.x, &windowed.y);
        SDL_GetWindowSize(window, &windowed.w, &windowed.h);
        state.windowedBounds = windowed;
        SDL_SetWindowPosition(window, display.x, display.y);
        SDL_SetWindowSize(window, display.w, display.h);
    }
    state.redrawSurface();
    invalidateServerPresentation();
}

void presentFrame()
{
    Backend& state = backend();
    if (state.window == nullptr) {
        return;
    }
    if (state.serverPresents && presentOnServer(framebuffer(), pointerOverlay())) {
        framebuffer().dirtyRows.fill(false);
        // Should the window surface be needed again, it is out of date.
        state.redrawSurface();
        if (!state.shown) {
            SDL_ShowWindow(state.window);
            state.shown = true;
        }
        return;
    }
    if (!state.shown) {
        SDL_ShowWindow(state.window);
        state.shown = true;
    }
    SDL_Surface* surface = SDL_GetWindowSurface(state.window);
    if (surface == nullptr || surface->w <= 0 || surface->h <= 0) {
        return;
    }

    if (!state.presenter.has_value()) {
        state.presenter.emplace();
        state.paletteFormat = SDL_PIXELFORMAT_UNKNOWN;
    }
    const bool direct = surface->format->BytesPerPixel == DirectBytesPerPixel;
    const std::uint32_t format = direct ? surface->format->format : StagingFormat;
    if (format != state.paletteFormat) {
        state.presenter->setPalette(direct ? mappedPalette(surface->format) : paletteArgb8888());
        state.paletteFormat = format;
    }
    Destination destination{};
    destination.width = surface->w;
    destination.height = surface->h;
    if (direct) {
        destination.pixels = static_cast<std::uint32_t*>(surface->pixels);
        destination.pitch = surface->pitch;
    } else {
        state.staging.resize(static_cast<std::size_t>(surface->w) * surface->h);
        destination.pixels = state.staging.data();
        destination.pitch = surface->w * static_cast<int>(sizeof(std::uint32_t));
    }

    const bool locked = SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) == 0;
    if (SDL_MUSTLOCK(surface) && !locked) {
        return;
    }
    Framebuffer& source = framebuffer();
    const ChangedArea& changed = state.presenter->present(source, pointerOverlay(), destination);
    source.dirtyRows.fill(false);
    if (!direct) {
        convertIntoSurface(changed, surface);
    }
    if (locked) {
        SDL_UnlockSurface(surface);
    }

    if (changed.rows.empty()) {
        return;
    }
    state.updateRects.clear();
    for (const RowSpan& rows : changed.rows) {
        state.updateRects.push_back(SDL_Rect{changed.x, rows.first, changed.width, rows.count});
    }
    updateWindowRects(state.window, surface, state.updateRects.data(),
                      static_cast<int>(state.updateRects.size()));
}

}  // namespace sdl

void setVideoMode(int mode)
{
    framebufferSetMode(mode);
    if (mode == VideoModeGraphics) {
        sdl::openWindow();
    } else if (mode == VideoModeStartup) {
        sdl::closeWindow();
    }
}

void setWindowTitle(const char* title)
{
    sdl::Backend& state = sdl::backend();
    state.title = title;
    if (state.window != nullptr) {
        SDL_SetWindowTitle(state.window, title);
    }
}

void markUnsavedWork(bool unsaved)
{
    sdl::Backend& state = sdl::backend();
    if (state.unsavedWork != unsaved) {
        state.unsavedWork = unsaved;
        sdl::holdUnsavedWork(unsaved);
    }
}

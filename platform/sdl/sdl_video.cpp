// The window: starting SDL video, the graphics mode switch, full screen and presentation.
#include "platform/sdl/sdl_backend.h"

#include "platform/console.h"
#include "platform/files.h"
#include "platform/framebuffer.h"
#include "platform/graphics_surface.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace sdl {

namespace {

constexpr const char* WindowTitle = "Tapix";
constexpr int DirectBytesPerPixel = 4;
constexpr std::uint32_t StagingFormat = SDL_PIXELFORMAT_ARGB8888;
constexpr int ChannelShift = 8;
constexpr std::uint32_t ChannelMask = 0xFF;

// Why a window system could not be had, in the user's words.
std::string unreachable(const char* variable, const char* system)
{
    const char* value = std::getenv(variable);
    if (value == nullptr || *value == '\0') {
        return std::string(variable) + " is not set";
    }
    return std::string("the ") + system + " display '" + printableFileName(value) +
        "' cannot be reached";
}

// Runs the start of a driver with standard error closed off: the Wayland library writes
// complaints of its own there before the program falls back or gives up.
bool initQuietly()
{
    std::fflush(stderr);
    const int saved = dup(STDERR_FILENO);
    const int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved >= 0 && nowhere >= 0) {
        dup2(nowhere, STDERR_FILENO);
    }
    const bool started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (saved >= 0 && nowhere >= 0) {
        dup2(saved, STDERR_FILENO);
    }
    if (nowhere >= 0) {
        close(nowhere);
    }
    if (saved >= 0) {
        close(saved);
    }
    return started;
}

// X11 first, as SDL itself prefers; Wayland only where a compositor announces itself.
// Without a window system SDL falls back to drawing off screen, which for this program
// is no display at all; only a driver named in SDL_VIDEODRIVER is taken as it is.
bool initVideo()
{
    if (std::getenv("SDL_VIDEODRIVER") != nullptr) {
        return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    }
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
        return true;
    }
    std::string reason = unreachable("DISPLAY", "X");
    if (std::getenv("WAYLAND_DISPLAY") != nullptr) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "wayland");
        if (initQuietly()) {
            return true;
        }
        reason += "; " + unreachable("WAYLAND_DISPLAY", "Wayland");
    }
    SDL_SetError("%s", reason.c_str());
    return false;
}

// 640x480 times the largest whole factor that fits the usable desktop.
int windowScale()
{
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) {
        return 1;
    }
    return std::max(1, std::min(usable.w / ScreenWidth, usable.h / ScreenHeight));
}

SDL_Window* createWindow()
{
    const int scale = windowScale();
    return SDL_CreateWindow(WindowTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                            ScreenWidth * scale, ScreenHeight * scale, SDL_WINDOW_RESIZABLE);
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
    // SDL draws only into 8-bit channels: on a deeper or palette display the window is
    // made again on a visual of that kind, and without one nothing can be shown.
    if (SDL_GetWindowSurface(state.window) == nullptr) {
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
    // The program's own pointer is drawn into the picture instead.
    SDL_ShowCursor(SDL_DISABLE);
    SDL_StartTextInput();
    state.presenter.invalidate();
    presentFrame();
}

std::array<std::uint32_t, PaletteSize> mappedPalette(const SDL_PixelFormat* format)
{
    std::array<std::uint32_t, PaletteSize> palette{};
    for (int i = 0; i < PaletteSize; ++i) {
        const std::uint32_t rgb = PaletteRgb[i];
        palette[i] =
            SDL_MapRGB(format, static_cast<Uint8>((rgb >> (2 * ChannelShift)) & ChannelMask),
                       static_cast<Uint8>((rgb >> ChannelShift) & ChannelMask),
                       static_cast<Uint8>(rgb & ChannelMask));
    }
    return palette;
}

PointerOverlay pointerOverlay()
{
    PointerOverlay overlay;
    const Backend& state = backend();
    if (!state.driver.has_value()) {
        return overlay;
    }
    const EmulatedMouseDriver& driver = *state.driver;
    overlay.shown = driver.pointerShown();
    overlay.x = driver.pointerX();
    overlay.y = driver.pointerY();
    overlay.hotSpotX = driver.hotSpotX();
    overlay.hotSpotY = driver.hotSpotY();
    overlay.screenMask = driver.screenMask();
    overlay.cursorMask = driver.cursorMask();
    return overlay;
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

}  // namespace

Backend& backend()
{
    static Backend state;
    return state;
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
    SDL_DestroyWindow(state.window);
    state.window = nullptr;
    state.paletteFormat = SDL_PIXELFORMAT_UNKNOWN;
    state.presenter.invalidate();
}

void toggleFullScreen()
{
    Backend& state = backend();
    if (state.window == nullptr) {
        return;
    }
    const bool full = (SDL_GetWindowFlags(state.window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(state.window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    state.presenter.invalidate();
}

void presentFrame()
{
    Backend& state = backend();
    if (state.window == nullptr) {
        return;
    }
    SDL_Surface* surface = SDL_GetWindowSurface(state.window);
    if (surface == nullptr || surface->w <= 0 || surface->h <= 0) {
        return;
    }

    const bool direct = surface->format->BytesPerPixel == DirectBytesPerPixel;
    const std::uint32_t format = direct ? surface->format->format : StagingFormat;
    if (format != state.paletteFormat) {
        state.presenter.setPalette(direct ? mappedPalette(surface->format) : paletteArgb8888());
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
    const ChangedArea& changed = state.presenter.present(source, pointerOverlay(), destination);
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
    SDL_UpdateWindowSurfaceRects(state.window, state.updateRects.data(),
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

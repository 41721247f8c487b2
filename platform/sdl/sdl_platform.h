// SPDX-License-Identifier: GPL-2.0-or-later
// What the window backend does differently on each platform it is built for; each
// platform defines these in a folder of its own (desktop/ on Linux and the BSDs,
// platform/windows/ and platform/web/ for the ports), taking what it shares from plain/
// (cmake/systems.cmake).
#pragma once

#include <SDL.h>

#include <chrono>
#include <string>

struct Framebuffer;
struct PointerOverlay;
struct SDL_SysWMmsg;

namespace sdl {

// Starts SDL video on the platform's window system (unless SDL_VIDEODRIVER names one);
// false, with SDL's error saying why in the user's words, when there is none.
bool startVideoDriver();

// The id of a visual the window's display can draw 8-bit channels on, where its default
// one is deeper or a palette; empty if none (or the platform has no such choice).
std::string drawableVisual(SDL_Window* window);
// The display's default pixel format in words, for a line saying why nothing can be drawn.
std::string displayFormat(SDL_Window* window);
// Ends the program at once, with a line on standard error, when the window's display
// connection goes away (where a platform can lose it).
void watchDisplayConnection(SDL_Window* window);

// Gives the window the program's icon, at every size the window system takes (where the
// program does not carry it already, as a Windows resource does).
void giveWindowIcons(SDL_Window* window);

// Takes the window's dropped files from the drag-and-drop protocol's own URI lists where
// the platform can (an X server), so that URIs naming no local file are refused aloud;
// false where SDL's dropped names are used.
bool watchDroppedUris(SDL_Window* window);
// True where the window system can make the window full screen; false on an X server with
// no window manager that says it can, where the window is made to cover the display instead.
bool windowSystemMakesFullScreen(SDL_Window* window);
// The bounds of the display the window is on as they are now (SDL keeps those it read at
// start-up, so a screen mode changed since would be missed); false where the platform
// cannot tell better than SDL.
bool currentDisplayBounds(SDL_Window* window, SDL_Rect& bounds);
// The room the window manager's frame will take around the window (not yet shown), in
// width and height, asked of it and waited for at most wait; false when no answer came in
// that time (frameSizeCame then sees it come). Zero, and true, where there is no frame.
bool askWindowFrameSize(SDL_Window* window, std::chrono::milliseconds wait, SDL_Point& frame);
// True when a window-system event (SDL_SYSWMEVENT) brings the frame's size for the window.
bool frameSizeCame(const SDL_SysWMmsg* message, SDL_Window* window, SDL_Point& frame);

// True where the window's host scales it (a web page's canvas): the window is then made
// at 640x480 and the host enlarges it.
bool hostScalesWindow();

// False where nothing outside can ask the program to leave (a web page), so no thread
// waits for it.
bool leaveSignalsCome();

// Presentation by the window system itself, where it can scale and move the picture on its
// side (an X server with XRender and shared memory): the program keeps only the 640x480
// picture and sends what changed. True once set up for the window, which is still to be
// shown; false where the window system cannot, and the window surface is used instead.
bool startServerPresentation(SDL_Window* window);
void stopServerPresentation();
// Shows the framebuffer's changes and the pointer; false, showing nothing, while the
// window's size is one the window system does not scale to (no whole factor fits).
bool presentOnServer(const Framebuffer& source, const PointerOverlay& pointer);
// The next presentation on the server shows the whole picture again.
void invalidateServerPresentation();
// A window-system event (SDL_SYSWMEVENT): exposed parts of the window are shown again
// from what the window system already holds.
void takeWindowSystemEvent(const SDL_SysWMmsg* message);

// False only when the window system is known to have sent nothing since it was last asked
// (the X server's connection has nothing to read), so that SDL need not look; true where
// that cannot be told.
bool windowSystemHasEvents();

// Tells the host that leaving now would lose work, or no longer would; called on a change.
void holdUnsavedWork(bool unsaved);

// Shows the rectangles of the window's surface that changed.
bool updateWindowRects(SDL_Window* window, SDL_Surface* surface, const SDL_Rect* rects, int count);

// Blocks until the window system has an event and takes it, without waking meanwhile;
// false when it cannot wait.
bool waitForWindowEvent(SDL_Event& event);

// Blocks until the deadline without spinning.
void sleepUntil(std::chrono::steady_clock::time_point deadline);

// A console line shown where the user sees it too, beside standard output or error.
void showConsoleLine(const char* line);

}  // namespace sdl

// SPDX-License-Identifier: GPL-2.0-or-later
// What the floor programs of a ticker frame share: a plain X window of the size the real
// program takes on the same screen, and a loop of frames 100 times a second that sleeps
// between them and takes the server's events without waiting for any. Each program ends
// on SIGTERM and prints the frames it drew.
#pragma once

#include <X11/Xlib.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <ctime>

namespace floor_window {

constexpr int ScreenWidth = 640;
constexpr int ScreenHeight = 480;
constexpr int StripWidth = 512;
constexpr int StripTop = 427;
constexpr int DotRows = 7;
constexpr int DotSpacing = 5;
constexpr unsigned long DotColour = 0xAAAAAA;

struct FloorWindow {
    Display* display = nullptr;
    Window window = 0;
    GC gc = nullptr;
    int factor = 1;
    int width = 0;
    int height = 0;
};

inline volatile std::sig_atomic_t stopRequested = 0;

inline void requestStop(int)
{
    stopRequested = 1;
}

// A window as large as the real program's on this screen: 640x480 times the largest whole
// factor that fits. Not yet mapped.
inline bool openFloorWindow(FloorWindow& floor, const char* title)
{
    floor.display = XOpenDisplay(nullptr);
    if (floor.display == nullptr) {
        return false;
    }
    Display* display = floor.display;
    const int screen = DefaultScreen(display);
    floor.factor = std::max(1,
                            std::min(DisplayWidth(display, screen) / ScreenWidth,
                                     DisplayHeight(display, screen) / ScreenHeight));
    floor.width = ScreenWidth * floor.factor;
    floor.height = ScreenHeight * floor.factor;
    floor.window =
        XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0,
                            static_cast<unsigned>(floor.width), static_cast<unsigned>(floor.height),
                            0, BlackPixel(display, screen), BlackPixel(display, screen));
    XStoreName(display, floor.window, title);
    XSelectInput(display, floor.window,
                 ExposureMask | KeyPressMask | ButtonPressMask | ButtonReleaseMask |
                     PointerMotionMask | StructureNotifyMask);
    XGCValues values{};
    values.graphics_exposures = False;
    floor.gc = XCreateGC(display, floor.window, GCGraphicsExposures, &values);
    return true;
}

// Calls frame(number, exposed) every 10 ms until SIGTERM or SIGINT, after taking the events
// that came in; returns the number of frames.
template <typename Frame> long runFrames(FloorWindow& floor, Frame frame)
{
    constexpr long SlotNanoseconds = 10'000'000;
    constexpr long NanosecondsPerSecond = 1'000'000'000;
    std::signal(SIGTERM, requestStop);
    std::signal(SIGINT, requestStop);
    timespec next{};
    clock_gettime(CLOCK_MONOTONIC, &next);
    long frames = 0;
    while (stopRequested == 0) {
        next.tv_nsec += SlotNanoseconds;
        if (next.tv_nsec >= NanosecondsPerSecond) {
            next.tv_nsec -= NanosecondsPerSecond;
            ++next.tv_sec;
        }
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        if (now.tv_sec > next.tv_sec || (now.tv_sec == next.tv_sec && now.tv_nsec > next.tv_nsec)) {
            next = now;  // far behind: a new schedule, as the real program does
        } else if (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr) != 0) {
            continue;
        }
        bool exposed = false;
        while (XPending(floor.display) > 0) {
            XEvent event;
            XNextEvent(floor.display, &event);
            exposed = exposed || event.type == Expose;
        }
        frame(frames, exposed);
        ++frames;
    }
    std::printf("frames %ld\n", frames);
    return frames;
}

}  // namespace floor_window

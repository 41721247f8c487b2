// SPDX-License-Identifier: GPL-2.0-or-later
// The least a program can do to show the running ticker in an X window: each 10 ms it
// fills the strip rows that change (the seven dot rows of the 512-pixel strip, scaled) and
// puts them into the window by XShmPutImage, as the real program's window surface does.
// bench/window_cost.py runs it beside the real program for the whole cost of a frame.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>

#include <sys/ipc.h>
#include <sys/shm.h>

namespace {

constexpr int ScreenWidth = 640;
constexpr int ScreenHeight = 480;
constexpr int StripWidth = 512;
constexpr int StripTop = 427;
constexpr int DotRows = 7;
constexpr int DotSpacing = 5;
constexpr long SlotNanoseconds = 10'000'000;
constexpr long NanosecondsPerSecond = 1'000'000'000;
constexpr std::uint32_t DotColour = 0xAAAAAA;

volatile std::sig_atomic_t stopRequested = 0;

void requestStop(int)
{
    stopRequested = 1;
}

void advance(timespec& time, long nanoseconds)
{
    time.tv_nsec += nanoseconds;
    while (time.tv_nsec >= NanosecondsPerSecond) {
        time.tv_nsec -= NanosecondsPerSecond;
        ++time.tv_sec;
    }
}

bool later(const timespec& a, const timespec& b)
{
    return a.tv_sec > b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec > b.tv_nsec);
}

}  // namespace

int main()
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr || !XShmQueryExtension(display)) {
        std::fprintf(stderr, "xshm_floor: no display with the shared memory extension\n");
        return 2;
    }
    const int screen = DefaultScreen(display);
    // The window's size follows the same rule as the real program's.
    const int factor = std::max(1,
                                std::min(DisplayWidth(display, screen) / ScreenWidth,
                                         DisplayHeight(display, screen) / ScreenHeight));
    const int width = ScreenWidth * factor;
    const int height = ScreenHeight * factor;
    const Window window =
        XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, width, height, 0,
                            BlackPixel(display, screen), BlackPixel(display, screen));
    XStoreName(display, window, "Tapix floor");
    XSelectInput(display, window,
                 ExposureMask | KeyPressMask | ButtonPressMask | ButtonReleaseMask |
                     PointerMotionMask | StructureNotifyMask);
    const GC gc = XCreateGC(display, window, 0, nullptr);

    XShmSegmentInfo segment{};
    XImage* image =
        XShmCreateImage(display, DefaultVisual(display, screen), DefaultDepth(display, screen),
                        ZPixmap, nullptr, &segment, width, height);
    if (image == nullptr || image->bits_per_pixel != 32) {
        std::fprintf(stderr, "xshm_floor: needs a 32-bit image format\n");
        return 2;
    }
    segment.shmid = shmget(IPC_PRIVATE, static_cast<std::size_t>(image->bytes_per_line) * height,
                           IPC_CREAT | 0600);
    segment.shmaddr = image->data = static_cast<char*>(shmat(segment.shmid, nullptr, 0));
    segment.readOnly = False;
    XShmAttach(display, &segment);
    XSync(display, False);
    shmctl(segment.shmid, IPC_RMID, nullptr);
    std::memset(image->data, 0, static_cast<std::size_t>(image->bytes_per_line) * height);
    XMapWindow(display, window);

    std::signal(SIGTERM, requestStop);
    std::signal(SIGINT, requestStop);
    timespec next{};
    clock_gettime(CLOCK_MONOTONIC, &next);
    long frames = 0;
    while (stopRequested == 0) {
        advance(next, SlotNanoseconds);
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        if (later(now, next)) {
            next = now;  // far behind: a new schedule, as the real program does
        } else if (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr) != 0) {
            continue;
        }
        bool exposed = false;
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            exposed = exposed || event.type == Expose;
        }
        if (exposed) {
            XShmPutImage(display, window, gc, image, 0, 0, 0, 0, width, height, False);
        }
        // Every pixel of the changed rows gets a new value each frame.
        const std::uint32_t colour = (frames & 1) != 0 ? DotColour : 0;
        for (int dot = 0; dot < DotRows; ++dot) {
            const int top = (StripTop + DotSpacing * dot) * factor;
            for (int y = top; y < top + factor; ++y) {
                auto* row = reinterpret_cast<std::uint32_t*>(
                    image->data + static_cast<std::ptrdiff_t>(y) * image->bytes_per_line);
                std::fill_n(row, StripWidth * factor, colour);
            }
            XShmPutImage(display, window, gc, image, 0, top, 0, top, StripWidth * factor, factor,
                         False);
        }
        XSync(display, False);
        ++frames;
    }
    std::printf("frames %ld\n", frames);
    XShmDetach(display, &segment);
    XCloseDisplay(display);
    shmdt(segment.shmaddr);
    return 0;
}

// SPDX-License-Identifier: GPL-2.0-or-later
// The least a program can do to show the running ticker in an X window: each 10 ms it
// fills the strip rows that change (the seven dot rows of the 512-pixel strip, scaled) and
// puts them into the window by XShmPutImage, as the real program's window surface does.
// bench/window_cost.py runs it beside the real program, and beside the XCopyArea floor.
#include "x_floor_window.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include <sys/ipc.h>
#include <sys/shm.h>

int main()
{
    using namespace floor_window;
    FloorWindow floor;
    if (!openFloorWindow(floor, "Tapix floor") || !XShmQueryExtension(floor.display)) {
        std::fprintf(stderr, "xshm_floor: no display with the shared memory extension\n");
        return 2;
    }
    Display* display = floor.display;
    const int screen = DefaultScreen(display);
    const int factor = floor.factor;
    const int width = floor.width;
    const int height = floor.height;
    XShmSegmentInfo segment{};
    XImage* image =
        XShmCreateImage(display, DefaultVisual(display, screen),
                        static_cast<unsigned>(DefaultDepth(display, screen)), ZPixmap, nullptr,
                        &segment, static_cast<unsigned>(width), static_cast<unsigned>(height));
    if (image == nullptr || image->bits_per_pixel != 32) {
        std::fprintf(stderr, "xshm_floor: needs a 32-bit image format\n");
        return 2;
    }
    const auto bytes =
        static_cast<std::size_t>(image->bytes_per_line) * static_cast<std::size_t>(height);
    segment.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    segment.shmaddr = image->data = static_cast<char*>(shmat(segment.shmid, nullptr, 0));
    segment.readOnly = False;
    XShmAttach(display, &segment);
    XSync(display, False);
    shmctl(segment.shmid, IPC_RMID, nullptr);
    std::memset(image->data, 0, bytes);
    XMapWindow(display, floor.window);

    runFrames(floor, [&](long frame, bool exposed) {
        if (exposed) {
            XShmPutImage(display, floor.window, floor.gc, image, 0, 0, 0, 0,
                         static_cast<unsigned>(width), static_cast<unsigned>(height), False);
        }
        // Every pixel of the changed rows gets a new value each frame.
        const std::uint32_t colour = (frame & 1) != 0 ? DotColour : 0;
        for (int dot = 0; dot < DotRows; ++dot) {
            const int top = (StripTop + DotSpacing * dot) * factor;
            for (int y = top; y < top + factor; ++y) {
                auto* row = reinterpret_cast<std::uint32_t*>(
                    image->data + static_cast<std::ptrdiff_t>(y) * image->bytes_per_line);
                std::fill_n(row, StripWidth * factor, colour);
            }
            XShmPutImage(display, floor.window, floor.gc, image, 0, top, 0, top,
                         static_cast<unsigned>(StripWidth * factor), static_cast<unsigned>(factor),
                         False);
        }
        XSync(display, False);
    });
    XShmDetach(display, &segment);
    XCloseDisplay(display);
    shmdt(segment.shmaddr);
    return 0;
}

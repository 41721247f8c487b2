// SPDX-License-Identifier: GPL-2.0-or-later
// Presenting on an X server. The 640x480 picture lives in a pixmap of the server, filled
// through shared memory with only what changed; XRender scales it into the window by a
// whole factor, nearest neighbour. A row that moved one pixel left (the running ticker's
// dot rows) is moved inside the window by XCopyArea, and only its new column is scaled.
// No request waits for an answer: the completion event of the last upload is looked for
// only before the shared picture is written again, and by then it has come.
// Xlib, Xext and Xrender are reached through the libraries SDL's X11 driver uses; where
// one of them or an extension is missing, the window surface is used instead.
#include "platform/sdl/sdl_platform.h"

#include "platform/framebuffer.h"
#include "platform/presentation.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/Xrender.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <memory>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <utility>
#include <vector>

namespace sdl {

namespace {

constexpr int ChannelBits = 8;
constexpr int ChannelShift = 8;
constexpr std::uint32_t ChannelMask = 0xFF;
constexpr int ImageBitsPerPixel = 32;
constexpr XFixed FixedOne = 1 << 16;
// Smaller uploads go with the requests, which costs less than the shared memory's
// completion event and needs no wait before the picture is written again.
constexpr int LargestInlineUpload = 16 * 1024;

template <typename Function> bool load(void* library, const char* name, Function& function)
{
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

// The functions used, from the libraries already loaded by SDL (libXrender is loaded here
// when SDL did not need it).
struct XLibraries {
    void* x11 = nullptr;
    void* xext = nullptr;
    void* xrender = nullptr;
    decltype(&XGetWindowAttributes) getWindowAttributes = nullptr;
    decltype(&XSelectInput) selectInput = nullptr;
    decltype(&XSetWindowBackground) setWindowBackground = nullptr;
    decltype(&XCreatePixmap) createPixmap = nullptr;
    decltype(&XFreePixmap) freePixmap = nullptr;
    decltype(&XCreateGC) createGc = nullptr;
    decltype(&XFreeGC) freeGc = nullptr;
    decltype(&XCopyArea) copyArea = nullptr;
    decltype(&XPutImage) putImage = nullptr;
    decltype(&XClearArea) clearArea = nullptr;
    decltype(&XSetForeground) setForeground = nullptr;
    decltype(&XFillRectangles) fillRectangles = nullptr;
    decltype(&XFlush) flush = nullptr;
    decltype(&XSync) sync = nullptr;
    decltype(&XEventsQueued) eventsQueued = nullptr;
    decltype(&XSetErrorHandler) setErrorHandler = nullptr;
    decltype(&XShmQueryExtension) shmQueryExtension = nullptr;
    decltype(&XShmCreateImage) shmCreateImage = nullptr;
    decltype(&XShmAttach) shmAttach = nullptr;
    decltype(&XShmDetach) shmDetach = nullptr;
    decltype(&XShmPutImage) shmPutImage = nullptr;
    decltype(&XRenderQueryExtension) renderQueryExtension = nullptr;
    decltype(&XRenderFindVisualFormat) renderFindVisualFormat = nullptr;
    decltype(&XRenderCreatePicture) renderCreatePicture = nullptr;
    decltype(&XRenderFreePicture) renderFreePicture = nullptr;
    decltype(&XRenderSetPictureTransform) renderSetPictureTransform = nullptr;
    decltype(&XRenderSetPictureFilter) renderSetPictureFilter = nullptr;
    decltype(&XRenderComposite) renderComposite = nullptr;

    XLibraries()
    {
        x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
        xext = dlopen("libXext.so.6", RTLD_NOW);
        xrender = dlopen("libXrender.so.1", RTLD_NOW);
    }
    ~XLibraries()
    {
        for (void* library : {xrender, xext, x11}) {
            if (library != nullptr) {
                dlclose(library);
            }
        }
    }
    XLibraries(const XLibraries&) = delete;
    XLibraries& operator=(const XLibraries&) = delete;

    bool ready()
    {
        return x11 != nullptr && xext != nullptr && xrender != nullptr &&
            load(x11, "XGetWindowAttributes", getWindowAttributes) &&
            load(x11, "XSelectInput", selectInput) &&
            load(x11, "XSetWindowBackground", setWindowBackground) &&
            load(x11, "XCreatePixmap", createPixmap) && load(x11, "XFreePixmap", freePixmap) &&
            load(x11, "XCreateGC", createGc) && load(x11, "XFreeGC", freeGc) &&
            load(x11, "XCopyArea", copyArea) && load(x11, "XPutImage", putImage) &&
            load(x11, "XClearArea", clearArea) && load(x11, "XSetForeground", setForeground) &&
            load(x11, "XFillRectangles", fillRectangles) && load(x11, "XFlush", flush) &&
            load(x11, "XSync", sync) && load(x11, "XEventsQueued", eventsQueued) &&
            load(x11, "XSetErrorHandler", setErrorHandler) &&
            load(xext, "XShmQueryExtension", shmQueryExtension) &&
            load(xext, "XShmCreateImage", shmCreateImage) && load(xext, "XShmAttach", shmAttach) &&
            load(xext, "XShmDetach", shmDetach) && load(xext, "XShmPutImage", shmPutImage) &&
            load(xrender, "XRenderQueryExtension", renderQueryExtension) &&
            load(xrender, "XRenderFindVisualFormat", renderFindVisualFormat) &&
            load(xrender, "XRenderCreatePicture", renderCreatePicture) &&
            load(xrender, "XRenderFreePicture", renderFreePicture) &&
            load(xrender, "XRenderSetPictureTransform", renderSetPictureTransform) &&
            load(xrender, "XRenderSetPictureFilter", renderSetPictureFilter) &&
            load(xrender, "XRenderComposite", renderComposite);
    }
};

// The source rows first .. last, columns first .. last, of one upload.
struct SourceArea {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// An X error while the shared memory is attached means the server cannot reach it (a
// display on another machine).
bool attachFailed = false;

extern "C" int noteAttachError(Display*, XErrorEvent*)
{
    attachFailed = true;
    return 0;
}

// A channel mask of 8 contiguous bits: its shift; -1 otherwise.
int channelShift(unsigned long mask)
{
    for (int shift = 0; shift + ChannelBits <= ImageBitsPerPixel; ++shift) {
        if (mask == static_cast<unsigned long>(ChannelMask) << shift) {
            return shift;
        }
    }
    return -1;
}

class ServerPresentation {
public:
    ServerPresentation(SDL_Window* sdlWindow, Display* display, Window window)
        : sdlWindow_(sdlWindow), display_(display), window_(window)
    {
    }
    ~ServerPresentation() { release(); }
    ServerPresentation(const ServerPresentation&) = delete;
    ServerPresentation& operator=(const ServerPresentation&) = delete;

    bool start();
    bool present(const Framebuffer& source, const PointerOverlay& pointer);
    void invalidate() { showAll_ = true; }
    void take(const XEvent& event);
    bool hasEvents() { return x_.eventsQueued(display_, QueuedAfterReading) > 0; }

private:
    void release();
    void waitForUpload();
    // The shared picture as the presenter's destination.
    Destination picture() const;
    void upload(const std::vector<SourceArea>& areas);
    // The picture's area (source pixels) scaled into the window.
    void show(const SourceArea& area);
    void showAll();
    void clearBars();
    void groupRows(const ChangedArea& changed);
    // The new column of a shifted area, drawn into the window as filled runs of colour.
    void addColumn(const SourceArea& area);
    void fillColumns();
    // Sends the rows whose pixmap copy fell behind, before the pixmap is shown from.
    void refreshStale();

    XLibraries x_;
    SDL_Window* sdlWindow_;
    Display* display_;
    Window window_;
    Pixmap pixmap_ = 0;
    GC gc_ = nullptr;
    Picture source_ = 0;
    Picture target_ = 0;
    XShmSegmentInfo segment_{};
    XImage* image_ = nullptr;
    Presenter presenter_;
    PictureLayout layout_{};
    int factor_ = 0;
    bool showAll_ = true;
    // True while nothing covers the window, so that what is in it can be moved inside it.
    bool unobscured_ = false;
    bool uploadPending_ = false;
    unsigned long uploadSerial_ = 0;
    std::vector<SourceArea> uploads_;
    std::vector<SourceArea> shows_;
    std::vector<SourceArea> shifts_;
    // Rows moved and filled in the window only: the pixmap gets them before it is shown from.
    std::array<bool, ScreenHeight> stale_{};
    // Runs of the new columns by pixel value, each value once, in order of appearance.
    std::vector<std::pair<std::uint32_t, std::vector<XRectangle>>> runs_;
};

std::unique_ptr<ServerPresentation> server;

bool ServerPresentation::start()
{
    int eventBase = 0;
    int errorBase = 0;
    if (!x_.ready() || !x_.shmQueryExtension(display_) ||
        !x_.renderQueryExtension(display_, &eventBase, &errorBase)) {
        return false;
    }
    XWindowAttributes attributes{};
    // Direct colour too, as a virtual X server's default visual is, with its colours as SDL
    // takes them.
    if (x_.getWindowAttributes(display_, window_, &attributes) == 0 ||
        attributes.visual == nullptr ||
        (attributes.visual->c_class != TrueColor && attributes.visual->c_class != DirectColor)) {
        return false;
    }
    Visual* visual = attributes.visual;
    const int red = channelShift(visual->red_mask);
    const int green = channelShift(visual->green_mask);
    const int blue = channelShift(visual->blue_mask);
    XRenderPictFormat* format = x_.renderFindVisualFormat(display_, visual);
    if (red < 0 || green < 0 || blue < 0 || format == nullptr) {
        return false;
    }

    image_ = x_.shmCreateImage(display_, visual, static_cast<unsigned>(attributes.depth), ZPixmap,
                               nullptr, &segment_, ScreenWidth, ScreenHeight);
    if (image_ == nullptr || image_->bits_per_pixel != ImageBitsPerPixel) {
        return false;
    }
    const auto bytes = static_cast<std::size_t>(image_->bytes_per_line) * ScreenHeight;
    segment_.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (segment_.shmid < 0) {
        return false;
    }
    segment_.shmaddr = static_cast<char*>(shmat(segment_.shmid, nullptr, 0));
    if (segment_.shmaddr == reinterpret_cast<char*>(-1)) {
        shmctl(segment_.shmid, IPC_RMID, nullptr);
        segment_.shmaddr = nullptr;
        return false;
    }
    image_->data = segment_.shmaddr;
    segment_.readOnly = False;
    attachFailed = false;
    auto* previous = x_.setErrorHandler(noteAttachError);
    x_.shmAttach(display_, &segment_);
    x_.sync(display_, False);
    x_.setErrorHandler(previous);
    // Gone once both sides let go of it, even if the program is killed.
    shmctl(segment_.shmid, IPC_RMID, nullptr);
    if (attachFailed) {
        shmdt(segment_.shmaddr);
        segment_.shmaddr = nullptr;
        return false;
    }

    std::array<std::uint32_t, FramebufferColours> palette{};
    for (int i = 0; i < FramebufferColours; ++i) {
        const std::uint32_t rgb = FramebufferRgb[i];
        palette[i] = ((rgb >> (2 * ChannelShift)) & ChannelMask) << red |
            ((rgb >> ChannelShift) & ChannelMask) << green | (rgb & ChannelMask) << blue;
    }
    presenter_.setPalette(palette);
    // Whatever the pixmap holds until the first presentation sends the picture.
    stale_.fill(false);
    presenter_.reportRowChanges(true);
    // The window moves them; the picture gets them only when it is uploaded from.
    presenter_.leaveShiftedRows(true);

    pixmap_ = x_.createPixmap(display_, window_, ScreenWidth, ScreenHeight,
                              static_cast<unsigned>(attributes.depth));
    XGCValues values{};
    values.graphics_exposures = False;
    gc_ = x_.createGc(display_, pixmap_, GCGraphicsExposures, &values);
    XRenderPictureAttributes pictureAttributes{};
    source_ = x_.renderCreatePicture(display_, pixmap_, format, 0, &pictureAttributes);
    target_ = x_.renderCreatePicture(display_, window_, format, 0, &pictureAttributes);
    x_.renderSetPictureFilter(display_, source_, FilterNearest, nullptr, 0);
    // The server paints what is exposed black before it says so: the bars are its work.
    x_.setWindowBackground(display_, window_, palette[0]);
    x_.selectInput(display_, window_, attributes.your_event_mask | VisibilityChangeMask);
    return true;
}

void ServerPresentation::release()
{
    if (display_ == nullptr) {
        return;
    }
    if (target_ != 0) {
        x_.renderFreePicture(display_, target_);
    }
    if (source_ != 0) {
        x_.renderFreePicture(display_, source_);
    }
    if (gc_ != nullptr) {
        x_.freeGc(display_, gc_);
    }
    if (pixmap_ != 0) {
        x_.freePixmap(display_, pixmap_);
    }
    if (segment_.shmaddr != nullptr) {
        x_.shmDetach(display_, &segment_);
        x_.sync(display_, False);
        shmdt(segment_.shmaddr);
    }
    if (image_ != nullptr) {
        // Xlib would free these as its own: the memory is shared, the segment is ours.
        image_->data = nullptr;
        image_->obdata = nullptr;
        XDestroyImage(image_);
    }
    display_ = nullptr;
}

void ServerPresentation::waitForUpload()
{
    if (!uploadPending_) {
        return;
    }
    // The completion event has usually been read with the window events long since.
    if (LastKnownRequestProcessed(display_) < uploadSerial_) {
        x_.eventsQueued(display_, QueuedAfterReading);
    }
    if (LastKnownRequestProcessed(display_) < uploadSerial_) {
        x_.sync(display_, False);
    }
    uploadPending_ = false;
}

Destination ServerPresentation::picture() const
{
    Destination destination{};
    destination.pixels = reinterpret_cast<std::uint32_t*>(image_->data);
    destination.width = ScreenWidth;
    destination.height = ScreenHeight;
    destination.pitch = image_->bytes_per_line;
    return destination;
}

void ServerPresentation::upload(const std::vector<SourceArea>& areas)
{
    if (!areas.empty() && presenter_.rowsBehind()) {
        waitForUpload();
        presenter_.catchUp(picture());
    }
    const SourceArea* lastShared = nullptr;
    for (const SourceArea& area : areas) {
        if (area.width * area.height * static_cast<int>(sizeof(std::uint32_t)) >
            LargestInlineUpload) {
            lastShared = &area;
        }
    }
    for (const SourceArea& area : areas) {
        const auto width = static_cast<unsigned>(area.width);
        const auto height = static_cast<unsigned>(area.height);
        if (area.width * area.height * static_cast<int>(sizeof(std::uint32_t)) <=
            LargestInlineUpload) {
            x_.putImage(display_, pixmap_, gc_, image_, area.x, area.y, area.x, area.y, width,
                        height);
            continue;
        }
        const bool last = &area == lastShared;
        if (last) {
            uploadSerial_ = NextRequest(display_);
            uploadPending_ = true;
        }
        x_.shmPutImage(display_, pixmap_, gc_, image_, area.x, area.y, area.x, area.y, width,
                       height, last ? True : False);
    }
}

void ServerPresentation::show(const SourceArea& area)
{
    x_.renderComposite(display_, PictOpSrc, source_, None, target_, area.x * factor_,
                       area.y * factor_, 0, 0, layout_.x + area.x * factor_,
                       layout_.y + area.y * factor_, static_cast<unsigned>(area.width * factor_),
                       static_cast<unsigned>(area.height * factor_));
}

void ServerPresentation::clearBars()
{
    const int right = layout_.x + layout_.width;
    const int bottom = layout_.y + layout_.height;
    const std::array<SourceArea, 4> bars = {{
        {0, 0, layout_.destinationWidth, layout_.y},
        {0, bottom, layout_.destinationWidth, layout_.destinationHeight - bottom},
        {0, layout_.y, layout_.x, layout_.height},
        {right, layout_.y, layout_.destinationWidth - right, layout_.height},
    }};
    for (const SourceArea& bar : bars) {
        // A width or height of 0 would clear to the window's edge.
        if (bar.width > 0 && bar.height > 0) {
            x_.clearArea(display_, window_, bar.x, bar.y, static_cast<unsigned>(bar.width),
                         static_cast<unsigned>(bar.height), False);
        }
    }
}

void ServerPresentation::showAll()
{
    clearBars();
    show(SourceArea{0, 0, ScreenWidth, ScreenHeight});
}

// Rows one below the other with the same change go into one area. A shifted area, while
// nothing covers the window, is moved inside the window and its new column filled there
// as runs of colour: the picture's pixmap gets those rows only when it is next shown from.
void ServerPresentation::groupRows(const ChangedArea& changed)
{
    uploads_.clear();
    shows_.clear();
    shifts_.clear();
    for (auto& run : runs_) {
        run.second.clear();
    }
    const RowChange* start = nullptr;
    int count = 0;
    auto close = [&] {
        if (start == nullptr) {
            return;
        }
        const SourceArea area{start->first, start->row, start->last - start->first + 1, count};
        if (start->shifted && unobscured_ && !showAll_ && area.width >= 2) {
            shifts_.push_back(area);
            addColumn(area);
        } else {
            uploads_.push_back(area);
            shows_.push_back(area);
        }
    };
    for (const RowChange& change : changed.rowChanges) {
        if (start != nullptr && change.row == start->row + count && change.first == start->first &&
            change.last == start->last && change.shifted == start->shifted) {
            ++count;
            continue;
        }
        close();
        start = &change;
        count = 1;
    }
    close();
}

void ServerPresentation::addColumn(const SourceArea& area)
{
    const int column = area.x + area.width - 1;
    auto pixelAt = [&](int row) {
        std::uint32_t pixel = 0;
        std::memcpy(&pixel,
                    image_->data + static_cast<std::ptrdiff_t>(row) * image_->bytes_per_line +
                        static_cast<std::ptrdiff_t>(column) * static_cast<int>(sizeof pixel),
                    sizeof pixel);
        return pixel;
    };
    for (int row = area.y; row < area.y + area.height;) {
        const std::uint32_t pixel = pixelAt(row);
        int end = row + 1;
        while (end < area.y + area.height && pixelAt(end) == pixel) {
            ++end;
        }
        auto found = std::find_if(runs_.begin(), runs_.end(),
                                  [pixel](const auto& run) { return run.first == pixel; });
        if (found == runs_.end()) {
            runs_.emplace_back(pixel, std::vector<XRectangle>{});
            found = runs_.end() - 1;
        }
        found->second.push_back(XRectangle{static_cast<short>(layout_.x + column * factor_),
                                           static_cast<short>(layout_.y + row * factor_),
                                           static_cast<unsigned short>(factor_),
                                           static_cast<unsigned short>((end - row) * factor_)});
        row = end;
    }
    std::fill(stale_.begin() + area.y, stale_.begin() + area.y + area.height, true);
}

void ServerPresentation::fillColumns()
{
    for (auto& [pixel, rectangles] : runs_) {
        if (!rectangles.empty()) {
            x_.setForeground(display_, gc_, pixel);
            x_.fillRectangles(display_, window_, gc_, rectangles.data(),
                              static_cast<int>(rectangles.size()));
        }
    }
}

void ServerPresentation::refreshStale()
{
    const auto first = std::find(stale_.begin(), stale_.end(), true);
    if (first == stale_.end()) {
        return;
    }
    const auto last = std::find(stale_.rbegin(), stale_.rend(), true).base();
    const int top = static_cast<int>(first - stale_.begin());
    const int bottom = static_cast<int>(last - stale_.begin());
    upload({SourceArea{0, top, ScreenWidth, bottom - top}});
    stale_.fill(false);
}

bool ServerPresentation::present(const Framebuffer& source, const PointerOverlay& pointer)
{
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(sdlWindow_, &width, &height);
    const PictureLayout layout = pictureLayout(width, height);
    const int factor = layout.width / ScreenWidth;
    if (factor == 0 || layout.width != factor * ScreenWidth ||
        layout.height != factor * ScreenHeight) {
        // Shown some other way meanwhile: everything again when back.
        presenter_.invalidate();
        showAll_ = true;
        return false;
    }
    if (factor != factor_ || layout.x != layout_.x || layout.y != layout_.y ||
        layout.destinationWidth != layout_.destinationWidth ||
        layout.destinationHeight != layout_.destinationHeight) {
        // Window pixel (x, y) shows picture pixel (x / factor, y / factor), sampled at
        // its centre; the scale is rounded up so that no centre falls short of its pixel.
        const XFixed scale = (FixedOne + factor - 1) / factor;
        XTransform transform{{{scale, 0, 0}, {0, scale, 0}, {0, 0, FixedOne}}};
        x_.renderSetPictureTransform(display_, source_, &transform);
        layout_ = layout;
        factor_ = factor;
        showAll_ = true;
    }

    waitForUpload();
    const ChangedArea& changed = presenter_.present(source, pointer, picture());
    groupRows(changed);
    if (uploads_.empty() && shifts_.empty() && !showAll_) {
        return true;
    }
    if (showAll_ || !shows_.empty()) {
        refreshStale();
    }
    upload(uploads_);
    if (showAll_) {
        showAll();
    }
    for (const SourceArea& area : shifts_) {
        x_.copyArea(display_, window_, window_, gc_, layout_.x + (area.x + 1) * factor_,
                    layout_.y + area.y * factor_, static_cast<unsigned>((area.width - 1) * factor_),
                    static_cast<unsigned>(area.height * factor_), layout_.x + area.x * factor_,
                    layout_.y + area.y * factor_);
    }
    fillColumns();
    if (!showAll_) {
        for (const SourceArea& area : shows_) {
            show(area);
        }
    }
    showAll_ = false;
    x_.flush(display_);
    return true;
}

void ServerPresentation::take(const XEvent& event)
{
    if (event.type == VisibilityNotify && event.xvisibility.window == window_) {
        unobscured_ = event.xvisibility.state == VisibilityUnobscured;
        return;
    }
    if (event.type != Expose || event.xexpose.window != window_ || factor_ == 0 || showAll_) {
        return;
    }
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(sdlWindow_, &width, &height);
    if (width != layout_.destinationWidth || height != layout_.destinationHeight) {
        // Laid out anew at the next presentation.
        showAll_ = true;
        return;
    }
    // The exposed part of the picture, in whole source pixels; the server has painted the
    // bars already.
    const XExposeEvent& exposed = event.xexpose;
    const int left = std::max(exposed.x - layout_.x, 0) / factor_;
    const int top = std::max(exposed.y - layout_.y, 0) / factor_;
    const int right =
        std::min((exposed.x + exposed.width - layout_.x + factor_ - 1) / factor_, ScreenWidth);
    const int bottom =
        std::min((exposed.y + exposed.height - layout_.y + factor_ - 1) / factor_, ScreenHeight);
    if (left < right && top < bottom) {
        refreshStale();
        show(SourceArea{left, top, right - left, bottom - top});
        x_.flush(display_);
    }
}

}  // namespace

bool startServerPresentation(SDL_Window* window)
{
    stopServerPresentation();
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (std::getenv("TAPIX_WINDOW_SURFACE") != nullptr ||
        SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
        return false;
    }
    auto presentation =
        std::make_unique<ServerPresentation>(window, info.info.x11.display, info.info.x11.window);
    if (!presentation->start()) {
        return false;
    }
    server = std::move(presentation);
    // Exposures and visibility come as window-system events.
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    return true;
}

void stopServerPresentation()
{
    if (server != nullptr) {
        SDL_EventState(SDL_SYSWMEVENT, SDL_DISABLE);
        server.reset();
    }
}

bool presentOnServer(const Framebuffer& source, const PointerOverlay& pointer)
{
    return server != nullptr && server->present(source, pointer);
}

void invalidateServerPresentation()
{
    if (server != nullptr) {
        server->invalidate();
    }
}

bool windowSystemHasEvents()
{
    return server == nullptr || server->hasEvents();
}

void takeWindowSystemEvent(const SDL_SysWMmsg* message)
{
    if (server != nullptr && message != nullptr && message->subsystem == SDL_SYSWM_X11) {
        server->take(message->msg.x11.event);
    }
}

}  // namespace sdl

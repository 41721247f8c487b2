// Presenting the framebuffer into window pixels, as the window does under a 1280x1024
// desktop (factor 2, 1280x960 32-bit): a whole frame and the ticker strip alone, each
// against a plain copy of the bytes it writes.
#include "floor_report.h"

#include "support/program_runner.h"

#include "display/display_layout.h"
#include "platform/framebuffer.h"
#include "platform/mouse_driver_emulation.h"
#include "platform/presentation.h"

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

namespace {

constexpr int WindowFactor = 2;
constexpr int WindowWidth = ScreenWidth * WindowFactor;
constexpr int WindowHeight = ScreenHeight * WindowFactor;
constexpr int WindowPitch = WindowWidth * static_cast<int>(sizeof(std::uint32_t));
constexpr std::size_t WindowRowBytes = static_cast<std::size_t>(WindowPitch);
constexpr unsigned PictureSeed = 640;
// The pointer rests on the buttons, away from the ticker strip, as the loop leaves it.
constexpr int PointerX = 560;
constexpr int PointerY = 336;
constexpr std::uint32_t Blue = 0xFF0000AA;

constexpr std::size_t WindowPixelCount = static_cast<std::size_t>(WindowWidth) * WindowHeight;
constexpr std::size_t CacheLineSize = 64;

// Window pixels that start on a cache line, as a window surface's do: copies between
// buffers aligned differently can take several times as long here.
class WindowPixels {
public:
    explicit WindowPixels(std::uint32_t value)
        : storage_(WindowPixelCount + CacheLineSize / sizeof(std::uint32_t), value)
    {
        void* start = storage_.data();
        std::size_t space = storage_.size() * sizeof(std::uint32_t);
        start = std::align(CacheLineSize, WindowPixelCount * sizeof(std::uint32_t), start, space);
        pixels_ = static_cast<std::uint32_t*>(start);
    }

    std::uint32_t* data() { return pixels_; }

private:
    std::vector<std::uint32_t> storage_;
    std::uint32_t* pixels_ = nullptr;
};

struct Scene {
    Framebuffer* screen = &framebuffer();
    WindowPixels window{0};
    Presenter presenter;
    PointerOverlay pointer;

    Destination destination() { return {window.data(), WindowWidth, WindowHeight, WindowPitch}; }
};

// A random picture of all 16 colours, presented once so that later presentations
// write only the rows marked dirty.
void prepare(Scene& scene)
{
    startFreshProcess();
    std::mt19937 random(PictureSeed);
    std::uniform_int_distribution<int> colour(0, PaletteSize - 1);
    for (auto& row : scene.screen->pixels) {
        for (std::uint8_t& pixel : row) {
            pixel = static_cast<std::uint8_t>(colour(random));
        }
    }
    scene.pointer.shown = true;
    scene.pointer.x = PointerX;
    scene.pointer.y = PointerY;
    scene.pointer.screenMask = EmulatedMouseDriver::DefaultScreenMask;
    scene.pointer.cursorMask = EmulatedMouseDriver::DefaultCursorMask;
    scene.presenter.present(*scene.screen, scene.pointer, scene.destination());
}

void presentRows(benchmark::State& state, int firstRow, int lastRow)
{
    Scene scene;
    prepare(scene);
    for (auto _ : state) {
        for (int row = firstRow; row <= lastRow; ++row) {
            scene.screen->dirtyRows[row] = true;
        }
        scene.presenter.present(*scene.screen, scene.pointer, scene.destination());
        scene.screen->dirtyRows.fill(false);
        benchmark::DoNotOptimize(scene.window.data());
        benchmark::ClobberMemory();
    }
}

// The window rows that the framebuffer rows first..last cover, copied from another
// buffer of the window's size.
void copyRows(benchmark::State& state, int firstRow, int lastRow)
{
    WindowPixels from(Blue);
    WindowPixels to(0);
    const std::size_t offset = static_cast<std::size_t>(firstRow) * WindowFactor * WindowWidth;
    const std::size_t bytes =
        static_cast<std::size_t>(lastRow - firstRow + 1) * WindowFactor * WindowRowBytes;
    for (auto _ : state) {
        std::memcpy(to.data() + offset, from.data() + offset, bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}

void BM_PresentFullFrame(benchmark::State& state)
{
    presentRows(state, 0, ScreenHeight - 1);
}
TAPIX_BENCHMARK(BM_PresentFullFrame);

void BM_PresentFullFrame_Floor_memcpy(benchmark::State& state)
{
    copyRows(state, 0, ScreenHeight - 1);
}
TAPIX_BENCHMARK(BM_PresentFullFrame_Floor_memcpy);

void BM_PresentTickerStrip(benchmark::State& state)
{
    presentRows(state, TickerTop, TickerBottom);
}
TAPIX_BENCHMARK(BM_PresentTickerStrip);

void BM_PresentTickerStrip_Floor_memcpy(benchmark::State& state)
{
    copyRows(state, TickerTop, TickerBottom);
}
TAPIX_BENCHMARK(BM_PresentTickerStrip_Floor_memcpy);

}  // namespace

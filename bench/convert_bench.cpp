// SPDX-License-Identifier: GPL-2.0-or-later
// A photograph-like picture converted to a screen in each dither mode, beside the
// conversion without dithering (the same search of every pair, which the dithered
// searches add to) and beside decoding the picture and writing the screen alone.
#include "floor_report.h"

#include "codecs/image_file.h"
#include "codecs/image_fit.h"
#include "codecs/image_to_screen.h"
#include "model/screen_codec.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace {

// 320x240 of smooth colour with fine detail, as a PNG: it is fitted by resampling.
const std::vector<std::uint8_t>& picturePng()
{
    static const std::vector<std::uint8_t> png = [] {
        RgbImage picture{320, 240, {}};
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x) {
                const double wave = std::sin(x * 0.13) * std::cos(y * 0.07);
                picture.pixels.push_back(static_cast<std::uint8_t>(x * 255 / 319));
                picture.pixels.push_back(static_cast<std::uint8_t>(128 + 120 * wave));
                picture.pixels.push_back(static_cast<std::uint8_t>(y * 255 / 239));
            }
        std::vector<std::uint8_t> bytes;
        std::string reason;
        encodePng(picture, bytes, reason);
        return bytes;
    }();
    return png;
}

void convertOnce(benchmark::State& state, Dither dither, bool search)
{
    RgbImage picture;
    std::string reason;
    if (!decodeImageFile(picturePng(), InputKind::Png, picture, reason)) {
        state.SkipWithError("the picture could not be decoded");
        return;
    }
    ScreenImage image;
    if (search) {
        QuantiseOptions options;
        options.dither = dither;
        imageToScreen(picture, options, image, reason);
    } else {
        benchmark::DoNotOptimize(picture.pixels.data());
    }
    const ScreenFileData bytes = encodeScreen(image);
    benchmark::DoNotOptimize(bytes.data());
}

// BM_ConvertPicture/MODE beside the plain search (the dithered searches try the same
// pairs and dither each) and beside decoding the picture and writing the screen alone.
const bool Registered = [] {
    const std::pair<const char*, Dither> modes[] = {{"none", Dither::None},
                                                    {"ordered", Dither::Ordered},
                                                    {"diffusion", Dither::Diffusion}};
    for (const auto& [name, dither] : modes) {
        const std::string suffix = std::string("/") + name;
        const Dither mode = dither;
        benchmark::RegisterBenchmark(("BM_ConvertPicture" + suffix).c_str(),
                                     [=](benchmark::State& state) {
                                         for (auto _ : state)
                                             convertOnce(state, mode, true);
                                     })
            ->ComputeStatistics(FastestStatistic, fastestRepetition);
        if (mode != Dither::None)
            benchmark::RegisterBenchmark(("BM_ConvertPicture_Floor_nodither" + suffix).c_str(),
                                         [](benchmark::State& state) {
                                             for (auto _ : state)
                                                 convertOnce(state, Dither::None, true);
                                         })
                ->ComputeStatistics(FastestStatistic, fastestRepetition);
        benchmark::RegisterBenchmark(("BM_ConvertPicture_Floor_decodewrite" + suffix).c_str(),
                                     [](benchmark::State& state) {
                                         for (auto _ : state)
                                             convertOnce(state, Dither::None, false);
                                     })
            ->ComputeStatistics(FastestStatistic, fastestRepetition);
    }
    return true;
}();

}  // namespace

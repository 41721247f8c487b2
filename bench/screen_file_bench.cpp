// SPDX-License-Identifier: GPL-2.0-or-later
// Loading and saving a .scr file against reading and writing its 6912 bytes with the
// C library's streams, both in one temporary directory.
#include "floor_report.h"

#include "support/program_runner.h"
#include "support/temporary_directory.h"

#include "model/screen_file.h"
#include "model/screen_image.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <string>

namespace {

// Times a load and a save of one screen file through the program's own functions, and the same
// traffic through plain stdio as the floor. Both write the same input into a temporary directory
// before the timed loop and then use relative names, so the working directory must be changed
// first. A failure ends the loop with an error, which the reporter counts as a failed benchmark.
constexpr const char* InputName = "input.scr";
constexpr const char* OutputName = "output.scr";

std::string screenFileBytes()
{
    std::string bytes(ScreenFileBytes, '\0');
    for (int i = 0; i < ScreenFileBytes; ++i) {
        // Only the low byte is kept. The i / 256 term makes each block of 256 differ from the one
        // before: byte 0 is 0, byte 256 is 1793, kept as 1.
        bytes[i] = static_cast<char>(i * 7 + i / 256);
    }
    return bytes;
}

// Each save writes 0001.scr again, over the one before.
void BM_ScreenFileLoadSave(benchmark::State& state)
{
    TemporaryDirectory directory;
    CurrentDirectory inside(directory.path());
    writeWholeFile(directory.file(InputName), screenFileBytes());
    startFreshProcess();
    ScreenImage image;
    std::string reason;
    for (auto _ : state) {
        // Set afresh in each pass, so every save starts from the same number.
        int fileCounter = 1;
        const bool loaded = loadScreenFile(InputName, image, reason);
        const SaveResult saved = saveScreenFile(image, fileCounter);
        if (!loaded || !saved.written) {
            state.SkipWithError("the screen file could not be loaded or saved");
            // SkipWithError doesn't leave the loop by itself.
            break;
        }
    }
}
TAPIX_BENCHMARK(BM_ScreenFileLoadSave);

void BM_ScreenFileLoadSave_Floor_stdio(benchmark::State& state)
{
    TemporaryDirectory directory;
    CurrentDirectory inside(directory.path());
    writeWholeFile(directory.file(InputName), screenFileBytes());
    std::array<unsigned char, ScreenFileBytes> bytes{};
    for (auto _ : state) {
        std::FILE* input = std::fopen(InputName, "rb");
        const bool read =
            input != nullptr && std::fread(bytes.data(), 1, bytes.size(), input) == bytes.size();
        if (input != nullptr) {
            std::fclose(input);
        }
        std::FILE* output = std::fopen(OutputName, "wb");
        const bool written =
            output != nullptr && std::fwrite(bytes.data(), 1, bytes.size(), output) == bytes.size();
        // Closing flushes what the stream still buffers, so the timed pass includes handing over
        // all the bytes.
        if (output != nullptr) {
            std::fclose(output);
        }
        if (!read || !written) {
            state.SkipWithError("the file could not be read or written");
            break;
        }
        benchmark::DoNotOptimize(bytes.data());
    }
}
TAPIX_BENCHMARK(BM_ScreenFileLoadSave_Floor_stdio);

}  // namespace

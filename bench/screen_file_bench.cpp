// SPDX-License-Identifier: GPL-2.0-or-later
// Loading and saving a .scr file against reading its 6912 bytes with the C library's
// streams and writing them as a safe save must: an unnamed file, written and flushed to
// disk, linked under its name, the folder flushed. Both in one temporary directory, which
// each iteration leaves empty again, as saves never replace a file.
#include "floor_report.h"

#include "support/program_runner.h"
#include "support/temporary_directory.h"

#include "model/screen_file.h"
#include "model/screen_image.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr const char* InputName = "input.scr";
constexpr const char* OutputName = "0001.scr";

std::string screenFileBytes()
{
    std::string bytes(ScreenFileBytes, '\0');
    for (int i = 0; i < ScreenFileBytes; ++i) {
        bytes[i] = static_cast<char>(i * 7 + i / 256);
    }
    return bytes;
}

// Each save writes 0001.scr, which is then removed.
void BM_ScreenFileLoadSave(benchmark::State& state)
{
    TemporaryDirectory directory;
    CurrentDirectory inside(directory.path());
    writeWholeFile(directory.file(InputName), screenFileBytes());
    startFreshProcess();
    ScreenImage image;
    std::string reason;
    for (auto _ : state) {
        int fileCounter = 1;
        const bool loaded = loadScreenFile(InputName, image, reason);
        const SaveResult saved = saveScreenFile(image, fileCounter);
        if (!loaded || !saved.written || unlink(OutputName) != 0) {
            state.SkipWithError("the screen file could not be loaded or saved");
            break;
        }
    }
}
TAPIX_BENCHMARK(BM_ScreenFileLoadSave);

void BM_ScreenFileLoadSave_Floor_syscalls(benchmark::State& state)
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
        const int output = open(".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0644);
        const std::string entry = "/proc/self/fd/" + std::to_string(output);
        bool written = output >= 0 &&
            write(output, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) &&
            fsync(output) == 0 &&
            linkat(AT_FDCWD, entry.c_str(), AT_FDCWD, OutputName, AT_SYMLINK_FOLLOW) == 0;
        if (output >= 0) {
            close(output);
        }
        const int folder = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        written = written && folder >= 0 && fsync(folder) == 0;
        if (folder >= 0) {
            close(folder);
        }
        if (!read || !written || unlink(OutputName) != 0) {
            state.SkipWithError("the file could not be read or written");
            break;
        }
        benchmark::DoNotOptimize(bytes.data());
    }
}
TAPIX_BENCHMARK(BM_ScreenFileLoadSave_Floor_syscalls);

}  // namespace

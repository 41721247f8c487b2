// SPDX-License-Identifier: GPL-2.0-or-later
// Fuzzes the whole program: start-up, a bounded run of main-loop passes decoded from the
// input (pointer anywhere, any buttons, any keys), and shutdown, in a directory of its own.
#include "fuzz_support.h"

#include "platform/framebuffer.h"
#include "platform/graphics_surface.h"
#include "platform/scripted/scripted_backend.h"
#include "support/program_runner.h"
#include "support/temporary_directory.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr std::size_t MaxPasses = 1024;
// Every costly command waits, so a bound on the waited time bounds a run's cost: the user
// gives up (types ESC) once this much has been waited.
constexpr std::int64_t WaitBudgetMs = 30000;

constexpr std::uint8_t WithScreenFile = 0x01;
constexpr std::uint8_t WithTickerFile = 0x02;

constexpr int ExtremeFrom = 0xFC;
constexpr std::array<int, 4> ExtremePositions = {INT_MIN, -65536, 65536, INT_MAX};
constexpr int ButtonMask = 7;
constexpr int MaxRepeat = 64;
constexpr int EscapeKey = 27;
constexpr char CommandLetters[] = "BICPSWZbicpswz";

constexpr std::uintmax_t ScreenFileSize = 6912;
constexpr std::uintmax_t SpriteListingSize = 768 * 47;
constexpr std::array<int, 4> CommandWaits = {100, 200, 300, 1000};

class Reader {
public:
    Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) { }

    bool empty() const { return position_ >= size_; }
    std::uint8_t byte() { return position_ < size_ ? data_[position_++] : 0; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t position_ = 0;
};

// A screen of pseudo-random bytes from one seed, so that edits meet set pixels and colours.
std::string screenFromSeed(std::uint8_t seed)
{
    std::string bytes(ScreenFileSize, '\0');
    std::uint32_t state = 0x9E3779B9u ^ seed;
    for (char& byte : bytes) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        byte = static_cast<char>(state >> 24);
    }
    return bytes;
}

// Steps of 3 and 2 pixels reach every cell and a little beyond each edge; the top bytes
// throw the pointer far off the screen.
int position(std::uint8_t byte, int step, int offset)
{
    if (byte >= ExtremeFrom) {
        return ExtremePositions[static_cast<std::size_t>(byte - ExtremeFrom)];
    }
    return byte * step - offset;
}

// Four bytes a pass: x, y, a control byte and its argument. The control byte's low three
// bits are the buttons held; its high five pick what happens besides: 0..15 nothing (Shift
// held when the argument's top bit is set, for the tools' filled shapes), 16..21 the
// argument typed as a code, 22..24 a command letter, 25..26 an extended key (the function
// keys choose the drawing tools), 27 ESC, 28..31 the pass held for up to 64 passes.
std::vector<scripted::Pass> decodePasses(Reader& input)
{
    std::vector<scripted::Pass> passes;
    while (!input.empty() && passes.size() < MaxPasses) {
        scripted::Pass pass;
        pass.x = position(input.byte(), 3, 40);
        pass.y = position(input.byte(), 2, 16);
        const std::uint8_t control = input.byte();
        const std::uint8_t argument = input.byte();
        pass.buttons = static_cast<std::uint16_t>(control & ButtonMask);
        int repeat = 1;
        switch (control >> 3) {
        case 16:
        case 17:
        case 18:
        case 19:
        case 20:
        case 21: pass.keys = {argument}; break;
        case 22:
        case 23:
        case 24: pass.keys = {CommandLetters[argument % (sizeof CommandLetters - 1)]}; break;
        case 25:
        case 26: pass.keys = {scripted::extendedKey(argument)}; break;
        case 27: pass.keys = {EscapeKey}; break;
        case 28:
        case 29:
        case 30:
        case 31: repeat = 1 + argument % MaxRepeat; break;
        default: pass.shift = (argument & 0x80) != 0; break;
        }
        for (int i = 0; i < repeat && passes.size() < MaxPasses; ++i) {
            passes.push_back(pass);
        }
    }
    if (passes.empty()) {
        passes.push_back(idle());
    }
    return passes;
}

bool isOutputName(const std::string& name, const std::string& extension)
{
    return name.size() > extension.size() &&
        name.compare(name.size() - extension.size(), extension.size(), extension) == 0 &&
        name.find_first_not_of("0123456789ABCDEF") == name.size() - extension.size();
}

// Only whole output files are left behind, never a temporary one.
void checkFilesWritten(const std::string& directory, const std::vector<std::string>& inputs)
{
    for (const auto& entry : std::filesystem::directory_iterator(directory)) {
        const std::string name = entry.path().filename().string();
        if (std::find(inputs.begin(), inputs.end(), name) != inputs.end()) {
            continue;
        }
        if (isOutputName(name, ".scr")) {
            fuzz::require(entry.file_size() == ScreenFileSize, "a saved screen is not whole");
        } else if (isOutputName(name, ".spr")) {
            fuzz::require(entry.file_size() == SpriteListingSize, "a sprite listing is not whole");
        } else {
            fuzz::fail("a file other than a numbered .scr or .spr was left behind");
        }
    }
}

void removeContents(const std::string& directory)
{
    for (const auto& entry : std::filesystem::directory_iterator(directory)) {
        std::filesystem::remove_all(entry.path());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static TemporaryDirectory directory;
    Reader input(data, size);
    const std::uint8_t flags = input.byte();

    std::vector<std::string> arguments;
    if ((flags & (WithScreenFile | WithTickerFile)) != 0) {
        const std::string screen =
            (flags & WithScreenFile) != 0 ? screenFromSeed(input.byte()) : "";
        writeWholeFile(directory.file("screen.scr"), screen);
        arguments.push_back("screen.scr");
    }
    if ((flags & WithTickerFile) != 0) {
        std::string text;
        for (std::uint8_t length = input.byte(); length > 0; --length) {
            text += static_cast<char>(input.byte());
        }
        writeWholeFile(directory.file("ticker.txt"), text);
        arguments.push_back("ticker.txt");
    }
    std::vector<scripted::Pass> passes = decodePasses(input);

    startFreshProcess();
    scripted::onPassEnd([](int) {
        if (scripted::clockMs() >= WaitBudgetMs) {
            scripted::typeKeys({EscapeKey});
        }
    });
    int status = 0;
    {
        CurrentDirectory inDirectory(directory.path());
        status = runProgram(arguments, std::move(passes));
    }

    fuzz::require(status == 1, "the program did not end with status 1");
    fuzz::require(!scripted::videoModes().empty() &&
                      scripted::videoModes().front() == VideoModeGraphics &&
                      scripted::videoModes().back() == VideoModeStartup,
                  "the program did not enter graphics and leave them again");
    for (const scripted::Wait& wait : scripted::waits()) {
        fuzz::require(std::find(CommandWaits.begin(), CommandWaits.end(), wait.milliseconds) !=
                          CommandWaits.end(),
                      "a wait of a length no command makes");
    }
    // One test for all pixels: no bit above the four of a colour index is set anywhere.
    std::uint8_t allBits = 0;
    for (const auto& row : framebuffer().pixels) {
        for (const std::uint8_t pixel : row) {
            allBits |= pixel;
        }
    }
    fuzz::require(allBits < FramebufferColours, "a pixel outside the 32 indexes");
    checkFilesWritten(directory.path(), arguments);
    removeContents(directory.path());
    return 0;
}

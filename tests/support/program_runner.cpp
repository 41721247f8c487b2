// SPDX-License-Identifier: GPL-2.0-or-later
// Runs the whole program on the scripted backend for the whole-program tests.
#include "support/program_runner.h"

#include "app/tapix.h"
#include "input/mouse.h"
#include "model/screen_file.h"
#include "model/screen_image.h"
#include "platform/framebuffer.h"

#include <memory>

namespace {

// Calls the program's main function inside the test process, with arguments laid out as on a
// command line, and hands back its exit status. Each run replaces the session, which then outlives
// the run so that a test can inspect the state the program left. One exists from the start, so
// programSession has something to return before the first run; a reference taken from it dies at
// the next runProgram.
std::unique_ptr<Session> session = std::make_unique<Session>();

}  // namespace

void startFreshProcess()
{
    scripted::reset();
}

Session& programSession()
{
    return *session;
}

int runProgram(const std::vector<std::string>& arguments, std::vector<scripted::Pass> passes)
{
    std::vector<std::string> words{"tapix"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    // These pointers lead into the strings of words, so words must not change until the run is
    // over.
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    return scripted::runCatchingExit([&] {
        session = std::make_unique<Session>();
        // Without passes given here, the script or pass source already set plays.
        if (!passes.empty()) {
            scripted::setScript(std::move(passes));
        }
        return tapixMain(static_cast<int>(words.size()), argv.data(), *session);
    });
}

scripted::Pass idle(int x, int y)
{
    return {x, y, 0, {}};
}
scripted::Pass leftAt(int x, int y)
{
    return {x, y, LeftButton, {}};
}
scripted::Pass rightAt(int x, int y)
{
    return {x, y, RightButton, {}};
}
scripted::Pass keyAt(int key, int x, int y)
{
    return {x, y, 0, {key}};
}

std::vector<std::uint8_t> framebufferPixels()
{
    std::vector<std::uint8_t> pixels;
    pixels.reserve(ScreenWidth * ScreenHeight);
    // Rows follow one another from the top, so pixel (x, y) lands at index y * ScreenWidth + x.
    for (const auto& row : framebuffer().pixels) {
        pixels.insert(pixels.end(), row.begin(), row.end());
    }
    return pixels;
}

int pixelAt(int x, int y)
{
    return framebuffer().pixels[y][x];
}

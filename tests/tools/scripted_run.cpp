// SPDX-License-Identifier: GPL-2.0-or-later
// Runs the program on the scripted backend and writes the framebuffer as it stands at the
// end of the last pass given (raw palette indexes, 640x480 bytes), so that the real
// window can be compared with it:
//   scripted_run OUTPUT [--pass X,Y,BUTTONS[,KEY...] [--drop FILE]...]... [--] [file.scr
//   [ticker.txt]]
// Each --drop drops a file on the window before the pass given before it. Without --pass
// the program makes one pass with no input.
#include "support/program_runner.h"

#include "platform/framebuffer.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace {

bool parsePass(const char* text, scripted::Pass& pass)
{
    std::vector<int> numbers;
    std::stringstream fields(text);
    std::string field;
    while (std::getline(fields, field, ',')) {
        char* end = nullptr;
        numbers.push_back(static_cast<int>(std::strtol(field.c_str(), &end, 0)));
        if (end == field.c_str() || *end != '\0') {
            return false;
        }
    }
    if (numbers.size() < 3) {
        return false;
    }
    pass = {numbers[0], numbers[1], static_cast<std::uint16_t>(numbers[2]),
            std::vector<int>(numbers.begin() + 3, numbers.end())};
    return true;
}

}  // namespace

int main(int argc, char* argv[])
{
    if (argc < 2) {
        std::fprintf(
            stderr,
            "usage: scripted_run OUTPUT [--pass X,Y,BUTTONS[,KEY...] [--drop FILE]...]... [--] "
            "[arguments]\n");
        return 2;
    }
    std::vector<scripted::Pass> passes;
    int next = 2;
    while (next < argc) {
        const bool pass = std::strcmp(argv[next], "--pass") == 0;
        const bool drop = std::strcmp(argv[next], "--drop") == 0 && next + 1 < argc;
        if (pass) {
            scripted::Pass given;
            if (next + 1 >= argc || !parsePass(argv[next + 1], given)) {
                std::fprintf(stderr, "scripted_run: a pass is X,Y,BUTTONS[,KEY...]\n");
                return 2;
            }
            passes.push_back(given);
        } else if (drop && !passes.empty()) {
            passes.back().drops.emplace_back(argv[next + 1]);
        } else {
            break;
        }
        next += 2;
    }
    if (next < argc && std::strcmp(argv[next], "--") == 0) {
        ++next;
    }
    if (passes.empty()) {
        passes.push_back(idle());
    }

    startFreshProcess();
    const int lastPass = static_cast<int>(passes.size()) - 1;
    std::vector<std::uint8_t> shown;
    scripted::onPassEnd([&](int pass) {
        if (pass == lastPass) {
            shown = framebufferPixels();
        }
    });
    const int status = runProgram(std::vector<std::string>(argv + next, argv + argc), passes);
    if (shown.empty()) {
        std::fprintf(stderr, "scripted_run: the program ended with %d before its last pass\n",
                     status);
        return 1;
    }
    std::FILE* output = std::fopen(argv[1], "wb");
    const bool written =
        output != nullptr && std::fwrite(shown.data(), 1, shown.size(), output) == shown.size();
    return output != nullptr && std::fclose(output) == 0 && written ? 0 : 1;
}

// Runs the program on the scripted backend and writes the framebuffer as it stands at the
// end of the first pass of the main loop (raw palette indexes, 640x480 bytes), so that
// the real window can be compared with it: scripted_run OUTPUT [file.scr [ticker.txt]].
#include "support/program_runner.h"

#include "platform/framebuffer.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char* argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: scripted_run OUTPUT [file.scr [ticker.txt]]\n");
        return 2;
    }
    startFreshProcess();
    std::vector<std::uint8_t> shown;
    scripted::onPassEnd([&](int pass) {
        if (pass == 0) {
            shown = framebufferPixels();
        }
    });
    const int status = runProgram(std::vector<std::string>(argv + 2, argv + argc), {idle()});
    if (shown.empty()) {
        std::fprintf(stderr, "scripted_run: the program ended with %d before its first pass\n", status);
        return 1;
    }
    std::FILE* output = std::fopen(argv[1], "wb");
    const bool written = output != nullptr && std::fwrite(shown.data(), 1, shown.size(), output) == shown.size();
    return output != nullptr && std::fclose(output) == 0 && written ? 0 : 1;
}

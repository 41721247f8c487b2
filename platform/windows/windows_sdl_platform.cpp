// The window backend on Windows: SDL's own Windows driver, plain sleeps, and console
// lines in a message box too, since a GUI program has no console to show them.
#include "platform/sdl/sdl_platform.h"
#include "platform/windows/windows_text.h"

#include <windows.h>

#include <thread>

namespace sdl {

namespace {

constexpr WindowSystem WindowSystems[] = {{"windows", nullptr}};

}  // namespace

std::span<const WindowSystem> windowSystems()
{
    return WindowSystems;
}

bool hostScalesWindow()
{
    return false;
}

void sleepUntil(std::chrono::steady_clock::time_point deadline)
{
    std::this_thread::sleep_until(deadline);
}

void showConsoleLine(const char* line)
{
    MessageBoxW(nullptr, wideFromUtf8(line).c_str(), L"Tapix", MB_OK | MB_ICONERROR);
}

}  // namespace sdl

// SPDX-License-Identifier: GPL-2.0-or-later
// A million passes of the main loop with random mouse and keyboard input: the
// framebuffer keeps to the 16 colours, every screen file saved holds the image as it was
// at that moment, and ESC at the end still ends the program with status 1.
#include "app/tapix.h"
#include "support/program_runner.h"
#include "support/temporary_directory.h"

#include "model/screen_file.h"
#include "model/screen_image.h"
#include "platform/framebuffer.h"
#include "platform/keyboard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

constexpr int SoakPasses = 1'000'000;
constexpr int ColourCheckInterval = 10'000;
constexpr unsigned Seed = 6912;
constexpr int EscapeStatus = 1;
constexpr int PreviewWait = 1000;

constexpr const char* StartScreen = "start.scr";
constexpr const char* TickerFile = "ticker.txt";

// The driver's limits reach far past the screen: 640 cells across, 200 down.
constexpr int BeyondRight = 5200;
constexpr int BeyondBottom = 1700;
constexpr int BeyondLeftTop = -40;
constexpr int TitleBottom = 16;

// The user's habits, as one chance in so many passes.
constexpr int MoveChance = 6;
constexpr int KeyChance = 300;

// Keys that run a command quickly, and the few that wait long or write files.
constexpr std::string_view CellKeys = "BCIPbcip";
constexpr std::string_view SlowKeys = "SsWwZz";
constexpr std::string_view OtherKeys = "ADEFGHJKLMNOQRTUVXYadefghjklmnoqrtuvxy0123456789 .,;-+*/";
// Cursor, Ins, Del, Home, End, page and function keys, Down (80, the code of P) among them.
constexpr std::array<int, 21> ExtendedScanCodes = {
    72, 75, 77, 80, 71, 79, 73, 81, 82, 83, 59, 60, 61, 62, 63, 64, 65, 66, 67, 133, 134,
};

// Moves, holds buttons and types keys at random; never ESC.
class RandomUser {
public:
    explicit RandomUser(unsigned seed) : random_(seed) { }

    bool makePass(int pass, scripted::Pass& next)
    {
        if (pass >= SoakPasses) {
            return false;
        }
        if (chance(MoveChance)) {
            move();
        }
        if (holdLeft_-- <= 0) {
            pressButtons();
        }
        next = {x_, y_, buttons_, {}};
        // One key at a time, so that none is still waiting when ESC comes.
        if (!keyWaiting() && chance(KeyChance)) {
            next.keys.push_back(randomKey());
        }
        return true;
    }

private:
    int uniform(int low, int high)
    {
        return std::uniform_int_distribution<int>(low, high)(random_);
    }
    bool chance(int oneIn) { return uniform(1, oneIn) == 1; }

    void move()
    {
        const int kind = uniform(1, 400);
        if (kind == 1) {
            // The title strip, where any click or key runs the slow preview.
            x_ = uniform(0, ScreenWidth - 1);
            y_ = uniform(0, TitleBottom - 1);
        } else if (kind <= 20) {
            x_ = uniform(BeyondLeftTop, BeyondRight);
            y_ = uniform(ScreenHeight, BeyondBottom);
            if (chance(2)) {
                std::swap(x_, y_);
            }
        } else if (kind <= 200) {
            // A drag: a short way from where the pointer is.
            x_ = std::clamp(x_ + uniform(-24, 24), 0, ScreenWidth - 1);
            y_ = std::clamp(y_ + uniform(-24, 24), TitleBottom, ScreenHeight - 1);
        } else {
            x_ = uniform(0, ScreenWidth - 1);
            y_ = uniform(TitleBottom, ScreenHeight - 1);
        }
    }

    // None, left, right or both, held for a few passes.
    void pressButtons()
    {
        const int kind = uniform(1, 20);
        buttons_ = static_cast<std::uint16_t>(kind <= 13       ? 0
                                                  : kind <= 17 ? LeftButton
                                                  : kind <= 19 ? RightButton
                                                               : LeftButton | RightButton);
        holdLeft_ = uniform(1, 12);
    }

    int randomKey()
    {
        const int kind = uniform(1, 20);
        if (kind <= 8) {
            return pick(CellKeys);
        }
        if (kind <= 11) {
            const int last = static_cast<int>(ExtendedScanCodes.size()) - 1;
            return scripted::extendedKey(ExtendedScanCodes[uniform(0, last)]);
        }
        if (kind <= 18) {
            return pick(OtherKeys);
        }
        return pick(SlowKeys);
    }

    int pick(std::string_view keys)
    {
        return static_cast<unsigned char>(keys[uniform(0, static_cast<int>(keys.size()) - 1)]);
    }

    std::mt19937 random_;
    int x_ = ScreenWidth / 2;
    int y_ = ScreenHeight / 2;
    std::uint16_t buttons_ = 0;
    int holdLeft_ = 0;
};

// The image as a .scr file holds it: the bitmap rows in the Spectrum's interleaved order,
// then the attributes.
std::string screenFileOfImage()
{
    const ScreenImage& image = *programSession().screenImage;
    std::string bytes(6912, '\0');
    for (int offset = 0; offset < 6144; ++offset) {
        const int fileRow = offset / 32;
        // The third stays; the pixel line and the character row within it change places.
        const int row = (fileRow & 0xC0) | ((fileRow & 0x07) << 3) | ((fileRow >> 3) & 0x07);
        bytes[offset] = static_cast<char>(image.bitmap[row * 32 + offset % 32]);
    }
    for (int cell = 0; cell < 768; ++cell) {
        bytes[6144 + cell] = static_cast<char>(image.attributes[cell]);
    }
    return bytes;
}

std::string numberedName(int number, const char* extension)
{
    char name[32];
    std::snprintf(name, sizeof name, "%04X.%s", static_cast<unsigned>(number), extension);
    return name;
}

bool onlyPaletteColours()
{
    for (const auto& row : framebuffer().pixels) {
        for (const std::uint8_t pixel : row) {
            if (pixel >= FramebufferColours) {
                return false;
            }
        }
    }
    return true;
}

// Watches each pass's end: the colours every so often, and each numbered file as soon as
// it appears, removed once checked.
struct SoakWatcher {
    void passEnded(int pass)
    {
        ++passesEnded;
        if (pass % ColourCheckInterval == 0) {
            checkColours(pass);
        }
        for (; nextNumber < programSession().fileCounter; ++nextNumber) {
            checkFileNumber(pass, nextNumber);
        }
    }

    void checkColours(int pass)
    {
        if (firstForeignColourPass < 0 && !onlyPaletteColours()) {
            firstForeignColourPass = pass;
        }
    }

    void checkFileNumber(int pass, int number)
    {
        const std::string screen = numberedName(number, "scr");
        const std::string listing = numberedName(number, "spr");
        if (std::filesystem::exists(screen)) {
            ++saves;
            if (readWholeFile(screen) != screenFileOfImage()) {
                faults.push_back(screen + " differs from the image at pass " +
                                 std::to_string(pass));
            }
            std::filesystem::remove(screen);
        } else if (std::filesystem::exists(listing)) {
            ++listings;
            std::filesystem::remove(listing);
        } else {
            faults.push_back("number " + std::to_string(number) + " wrote no file, pass " +
                             std::to_string(pass));
        }
    }

    int passesEnded = 0;
    int nextNumber = 1;
    int saves = 0;
    int listings = 0;
    int firstForeignColourPass = -1;
    std::vector<std::string> faults;
};

std::string randomScreenFile(unsigned seed)
{
    std::mt19937 random(seed);
    std::string bytes(6912, '\0');
    for (char& byte : bytes) {
        byte = static_cast<char>(std::uniform_int_distribution<int>(0, 255)(random));
    }
    return bytes;
}

TEST(Soak, AMillionRandomPassesKeepTheScreenAndTheFilesSound)
{
    TemporaryDirectory directory;
    CurrentDirectory inside(directory.path());
    writeWholeFile(directory.file(StartScreen), randomScreenFile(Seed));
    writeWholeFile(directory.file(TickerFile), "Soak\ttest  with  spaces\r\nand a second line\n");
    startFreshProcess();
    scripted::setRecording(false);

    RandomUser user(Seed);
    SoakWatcher watcher;
    int previews = 0;
    scripted::setPassSource(
        [&user](int pass, scripted::Pass& next) { return user.makePass(pass, next); });
    scripted::onPassEnd([&watcher](int pass) { watcher.passEnded(pass); });
    scripted::onWait([&previews](int milliseconds) {
        if (milliseconds == PreviewWait) {
            ++previews;
        }
    });

    const int status = runProgram({StartScreen, TickerFile});
    scripted::onPassEnd(nullptr);
    scripted::onWait(nullptr);
    watcher.checkColours(SoakPasses);

    EXPECT_EQ(status, EscapeStatus);
    // The closing ESCs may first close the help page, leave Text and ask about unsaved
    // work: at most three passes more.
    EXPECT_GE(watcher.passesEnded, SoakPasses);
    EXPECT_LE(watcher.passesEnded, SoakPasses + 3);
    EXPECT_EQ(watcher.firstForeignColourPass, -1) << "a colour index above 31 by this pass";
    EXPECT_TRUE(watcher.faults.empty())
        << watcher.faults.size()
        << " faults, the first: " << (watcher.faults.empty() ? "" : watcher.faults.front());
    // The random user reached the commands that wait long and write files.
    EXPECT_GT(watcher.saves, 0);
    EXPECT_GT(watcher.listings, 0);
    EXPECT_GT(previews, 0);
    // Nothing written but the numbered files, which have all been removed.
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(directory.path())) {
        const std::string name = entry.path().filename().string();
        if (name != StartScreen && name != TickerFile) {
            left.push_back(name);
        }
    }
    EXPECT_TRUE(left.empty()) << left.size()
                              << " files left, the first: " << (left.empty() ? "" : left.front());
}

}  // namespace

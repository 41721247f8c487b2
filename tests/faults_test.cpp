// SPDX-License-Identifier: GPL-2.0-or-later
// Hostile surroundings: files that fail while being read, and saves into a directory
// that is read-only for the user who runs the program.
#include "support/output_directory_test.h"
#include "support/temporary_directory.h"

#include "display/ticker.h"
#include "display/title.h"
#include "model/screen_file.h"
#include "model/screen_image.h"
#include "model/sprite_listing.h"

#include "support/posix_only.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#if TAPIX_POSIX_MACHINERY
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Reading this file fails at once: its offset 0 is no mapped address.
constexpr const char* FailingFile = "/proc/self/mem";

class Faults : public OutputDirectoryTest { };

TEST_F(Faults, AScreenFileFailingWhileReadLoadsAsAFileThatEndedEarly)
{
    ASSERT_TRUE(loadScreenFile(FailingFile));

    for (int i = 0; i < BitmapBytes; ++i) {
        ASSERT_EQ(testImage.bitmap[i], 0xFF) << i;
    }
    for (int i = 0; i < AttributeBytes; ++i) {
        ASSERT_EQ(testImage.attributes[i], 0xFF) << i;
    }
}

TEST_F(Faults, ATickerFileFailingWhileReadGivesTheTitle)
{
    const std::string text = loadTickerText(FailingFile);

    EXPECT_EQ(text, titleText);
}

// Runs a save as a user without root's right to write anywhere, in a child process;
// the child's exit status is 0 when the save reported success.
int saveAsOrdinaryUser(const std::string& directory, SaveResult (*save)())
{
    const pid_t child = fork();
    if (child == 0) {
        constexpr uid_t Nobody = 65534;
        if ((getuid() == 0 && setuid(Nobody) != 0) || chdir(directory.c_str()) != 0) {
            _exit(3);
        }
        _exit(save().written ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(Faults, SavesIntoAReadOnlyDirectoryFailAndKeepAnEarlierFileWhole)
{
    TemporaryDirectory directory;
    const std::string earlier = "an earlier file of that name";
    writeWholeFile(directory.file("0001.scr"), earlier);
    writeWholeFile(directory.file("0001.spr"), earlier);
    ASSERT_EQ(chmod(directory.path().c_str(), 0555), 0);

    EXPECT_EQ(saveAsOrdinaryUser(directory.path(), [] { return saveScreenFile(); }), 1);
    EXPECT_EQ(saveAsOrdinaryUser(directory.path(), [] { return saveSpriteListing(); }), 1);

    ASSERT_EQ(chmod(directory.path().c_str(), 0755), 0);
    EXPECT_EQ(readWholeFile(directory.file("0001.scr")), earlier);
    EXPECT_EQ(readWholeFile(directory.file("0001.spr")), earlier);
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(directory.path())) {
        files += entry.is_regular_file() ? 1 : 0;
    }
    EXPECT_EQ(files, 2u);
}

}  // namespace
#endif

// SPDX-License-Identifier: GPL-2.0-or-later
// A fixture for tests that write output files: a fresh current directory and file
// numbers from 1 again; with the loads and saves the program makes, on a test image.
#pragma once

#include "support/temporary_directory.h"

#include "model/screen_file.h"
#include "model/screen_image.h"
#include "platform/files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

inline ScreenImage testImage;
inline std::string loadFailureReason;
inline int fileCounter = 1;

inline bool loadScreenFile(const std::string& fileName)
{
    return loadScreenFile(fileName, testImage, loadFailureReason);
}
inline SaveResult saveScreenFile()
{
    return saveScreenFile(testImage, fileCounter);
}
inline SaveResult saveSpriteListing()
{
    return saveSpriteListing(testImage, fileCounter);
}

class OutputDirectoryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(directory_.path().empty());
        ASSERT_EQ(std::filesystem::current_path(), std::filesystem::path(directory_.path()));
        fileCounter = 1;
    }

    TemporaryDirectory directory_;

private:
    CurrentDirectory inDirectory_{directory_.path()};
};

// A fixture for tests that write output files: a fresh current directory, the screen
// image allocated, and file numbers from 1 again.
#pragma once

#include "support/temporary_directory.h"

#include "model/screen_file.h"
#include "model/screen_image.h"

#include <gtest/gtest.h>

#include <filesystem>

class OutputDirectoryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!screenImage.bitmap || !screenImage.attributes) {
            ASSERT_TRUE(allocateScreenImage());
        }
        ASSERT_FALSE(directory_.path().empty());
        ASSERT_EQ(std::filesystem::current_path(), std::filesystem::path(directory_.path()));
        savedCounter_ = fileCounter;
        fileCounter = 1;
    }
    void TearDown() override { fileCounter = savedCounter_; }

    TemporaryDirectory directory_;

private:
    CurrentDirectory inDirectory_{directory_.path()};
    int savedCounter_ = 1;
};

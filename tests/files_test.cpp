// SPDX-License-Identifier: GPL-2.0-or-later
// Tests of the POSIX files service on its own: how much an input read takes, the text
// read's refusals, and whole-or-nothing output files.
#include "platform/files.h"

#include "support/screen_bytes.h"
#include "support/temporary_directory.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace {

class FilesTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(directory_.path().empty()); }

    std::string put(const std::string& name, const Bytes& bytes)
    {
        const std::string path = directory_.file(name);
        writeWholeFile(path, {bytes.begin(), bytes.end()});
        return path;
    }

    std::vector<std::string> entries() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(directory_.path())) {
            names.push_back(entry.path().filename().string());
        }
        return names;
    }

    TemporaryDirectory directory_;
};

TEST_F(FilesTest, AnInputReadTakesAtMostItsLimitAcrossReadChunks)
{
    struct Case {
        std::size_t fileBytes;
        std::size_t maxBytes;
        std::size_t read;
    };
    // 65536 bytes is the size of one read.
    const Case cases[] = {
        {0, 6912, 0},
        {100, 6912, 100},
        {7000, 6912, 6912},
        {70000, 65536, 65536},
        {70000, 65537, 65537},
        {70000, 200000, 70000},
        {200000, 200000, 200000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fileBytes << " bytes, at most " << c.maxBytes);
        const Bytes file = numberedBytes(c.fileBytes);
        const std::string path = put("input.bin", file);
        Bytes bytes{1, 2, 3};  // an earlier content is replaced
        std::string reason;

        ASSERT_TRUE(readInputFile(path, c.maxBytes, bytes, reason));

        EXPECT_EQ(bytes, Bytes(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(c.read)));
    }
}

TEST_F(FilesTest, AnInputThatCannotBeReadGivesItsReasonAndNoBytes)
{
    ASSERT_TRUE(std::filesystem::create_directory(directory_.file("folder")));
    struct Case {
        std::string name;
        const char* reason;
    };
    const Case cases[] = {
        {directory_.file("missing.scr"), "No such file or directory"},
        {directory_.file("folder"), "Is a directory"},
        {directory_.file("missing/inside.scr"), "No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes bytes{1, 2, 3};
        std::string reason;

        EXPECT_FALSE(readInputFile(c.name, 6912, bytes, reason));

        EXPECT_EQ(reason, c.reason);
        EXPECT_TRUE(bytes.empty());
    }
}

TEST_F(FilesTest, ATextReadTakesTheWholeOfARegularFileAndNothingElse)
{
    const Bytes large = numberedBytes(150000);
    const std::string path = put("text.txt", large);
    ASSERT_TRUE(std::filesystem::create_directory(directory_.file("folder")));
    Bytes bytes;

    ASSERT_TRUE(readTextFile(path, large.size(), bytes));
    EXPECT_EQ(bytes, large);

    ASSERT_TRUE(readTextFile(put("empty.txt", {}), 16, bytes));
    EXPECT_TRUE(bytes.empty());

    for (const std::string& name :
         {directory_.file("missing.txt"), directory_.file("folder"), std::string("/dev/null")}) {
        SCOPED_TRACE(name);
        bytes = {1};
        EXPECT_FALSE(readTextFile(name, 16, bytes));
        EXPECT_TRUE(bytes.empty());
    }
}

TEST_F(FilesTest, AnOutputFileHoldsExactlyItsBytesWhateverItsSize)
{
    for (const std::size_t size :
         {std::size_t{0}, std::size_t{1}, std::size_t{6912}, std::size_t{300000}}) {
        SCOPED_TRACE(size);
        const Bytes bytes = numberedBytes(size);
        const std::string path = directory_.file("out.bin");
        std::string reason;

        ASSERT_TRUE(writeOutputFile(path, bytes, reason)) << reason;

        const std::string written = readWholeFile(path);
        EXPECT_EQ(Bytes(written.begin(), written.end()), bytes);
        EXPECT_EQ(entries(), std::vector<std::string>{"out.bin"});
    }
}

TEST_F(FilesTest, AnOutputFileInAMissingFolderFailsWithItsReasonAndLeavesNothing)
{
    std::string reason;

    EXPECT_FALSE(writeOutputFile(directory_.file("missing/out.bin"), numberedBytes(10), reason));

    EXPECT_EQ(reason, "No such file or directory");
    EXPECT_TRUE(entries().empty());
}

// The parts of a path as the system built for separates them: on Windows a backslash and
// a drive's colon end a folder as a slash does; elsewhere they are part of the name.
struct PathCase {
    const char* path;
    const char* base;
    const char* stem;
    const char* extension;
};

TEST(PathNames, BaseNameStemAndExtensionFollowTheSystemsSeparators)
{
    constexpr PathCase Cases[] = {
        {"title.tap", "title.tap", "title", "tap"},
        {"/out/title.tap", "title.tap", "title", "tap"},
        {"out/sub.d/title", "title", "title", ""},
        {"out.d/", "", "", ""},
        {".tap", ".tap", ".tap", "tap"},
        {"a.b.SCR", "a.b.SCR", "a.b", "SCR"},
#if defined(_WIN32)
        {"C:\\out\\title.tap", "title.tap", "title", "tap"},
        {"C:title.scr", "title.scr", "title", "scr"},
        {"out\\sub.d\\title", "title", "title", ""},
        {"C:/out\\mixed.c", "mixed.c", "mixed", "c"},
#else
        {"C:\\out\\title.tap", "C:\\out\\title.tap", "C:\\out\\title", "tap"},
        {"out\\sub.d\\title", "out\\sub.d\\title", "out\\sub", "d\\title"},
#endif
    };
    for (const PathCase& c : Cases) {
        EXPECT_EQ(fileBaseName(c.path), c.base) << c.path;
        EXPECT_EQ(fileStem(c.path), c.stem) << c.path;
        EXPECT_EQ(fileExtension(c.path), c.extension) << c.path;
    }
}

TEST_F(FilesTest, OnlyARegularFileIsRegular)
{
    EXPECT_TRUE(isRegularFile(put("screen.scr", Bytes(3, 0))));
    EXPECT_FALSE(isRegularFile(directory_.path()));
    EXPECT_FALSE(isRegularFile(directory_.file("missing.scr")));
}

}  // namespace

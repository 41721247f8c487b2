// Tests of .scr loading and saving, the output file numbering and failed saves.
#include "model/screen_file.h"
#include "model/screen_image.h"
#include "model/sprite_listing.h"

#include "support/output_directory_test.h"
#include "support/temporary_directory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes readFile(const std::string& name)
{
    const std::string text = readWholeFile(name);
    return {text.begin(), text.end()};
}

void writeFile(const std::string& name, const Bytes& bytes)
{
    writeWholeFile(name, {bytes.begin(), bytes.end()});
}

std::vector<std::string> directoryEntries()
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator("."))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Distinct-looking bytes so that a byte in the wrong place shows.
Bytes numberedBytes(std::size_t count)
{
    Bytes bytes(count);
    for (std::size_t i = 0; i < count; ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 7 + i / 256);
    return bytes;
}

Bytes imageBitmap()
{
    return {testImage.bitmap.data(), testImage.bitmap.data() + 6144};
}
Bytes imageAttributes()
{
    return {testImage.attributes.data(), testImage.attributes.data() + 768};
}

void fillImage(std::uint8_t pattern, std::uint8_t attribute)
{
    std::fill_n(testImage.bitmap.data(), 6144, pattern);
    std::fill_n(testImage.attributes.data(), 768, attribute);
}

class ScreenFileTest : public OutputDirectoryTest { };

struct InterleaveCase {
    int fileOffset;
    int bitmapIndex;  // linear row × 32 + byte column
};

constexpr InterleaveCase InterleaveCases[] = {
    {0x0000, 0 * 32 + 0},     // file row 0: screen row 0
    {0x0020, 8 * 32 + 0},     // file row 1: screen row 8
    {0x0100, 1 * 32 + 0},     // file row 8: screen row 1
    {0x0800, 64 * 32 + 0},    // file row 64: screen row 64
    {0x0721, 15 * 32 + 1},    // file row 57: screen row 15
    {0x1000, 128 * 32 + 0},   // file row 128: screen row 128
    {0x17FF, 191 * 32 + 31},  // file row 191: screen row 191
};

TEST_F(ScreenFileTest, LoadPutsEachFileOffsetAtItsLinearRow)
{
    for (const InterleaveCase& c : InterleaveCases) {
        SCOPED_TRACE(c.fileOffset);
        Bytes file(6912, 0x00);
        file[c.fileOffset] = 0x81;
        writeFile("one.scr", file);
        Bytes expected(6144, 0x00);
        expected[c.bitmapIndex] = 0x81;

        ASSERT_TRUE(loadScreenFile("one.scr"));

        EXPECT_EQ(imageBitmap(), expected);
    }
}

TEST_F(ScreenFileTest, SaveWritesEachLinearRowAtItsFileOffset)
{
    for (const InterleaveCase& c : InterleaveCases) {
        SCOPED_TRACE(c.fileOffset);
        fillImage(0x00, 0x00);
        testImage.bitmap[c.bitmapIndex] = 0x81;
        Bytes expected(6912, 0x00);
        expected[c.fileOffset] = 0x81;

        const SaveResult saved = saveScreenFile();

        ASSERT_TRUE(saved.written);
        EXPECT_EQ(readFile(saved.fileName), expected);
    }
}

TEST_F(ScreenFileTest, SecondFileRowIsScreenRowEight)
{
    Bytes file(6912, 0x00);
    std::fill(file.begin() + 32, file.begin() + 64, 0xFF);
    writeFile("line.scr", file);
    Bytes expected(6144, 0x00);
    std::fill(expected.begin() + 8 * 32, expected.begin() + 9 * 32, 0xFF);

    ASSERT_TRUE(loadScreenFile("line.scr"));

    EXPECT_EQ(imageBitmap(), expected);
}

TEST_F(ScreenFileTest, LoadThenSaveKeepsTheFirst6912BytesOfALongerFile)
{
    const Bytes file = numberedBytes(7000);
    writeFile("long.scr", file);

    ASSERT_TRUE(loadScreenFile("long.scr"));
    const SaveResult saved = saveScreenFile();

    EXPECT_EQ(saved.fileName, "0001.scr");
    ASSERT_TRUE(saved.written);
    EXPECT_EQ(readFile("0001.scr"), Bytes(file.begin(), file.begin() + 6912));
}

TEST_F(ScreenFileTest, MissingBytesOfAShortFileReadAsFF)
{
    writeFile("short.scr", Bytes(100, 0x00));
    Bytes expected(6144, 0xFF);
    // File offsets 0..99 are file rows 0, 1, 2 and the first four bytes of row 3.
    std::fill_n(expected.begin() + 0 * 32, 32, 0x00);
    std::fill_n(expected.begin() + 8 * 32, 32, 0x00);
    std::fill_n(expected.begin() + 16 * 32, 32, 0x00);
    std::fill_n(expected.begin() + 24 * 32, 4, 0x00);
    fillImage(0x00, 0x00);

    ASSERT_TRUE(loadScreenFile("short.scr"));

    EXPECT_EQ(imageBitmap(), expected);
    EXPECT_EQ(imageAttributes(), Bytes(768, 0xFF));
}

TEST_F(ScreenFileTest, EmptyFileLoadsAsAllSetWithAttributesFF)
{
    writeFile("empty.scr", {});
    fillImage(0x00, 0x00);

    ASSERT_TRUE(loadScreenFile("empty.scr"));

    EXPECT_EQ(imageBitmap(), Bytes(6144, 0xFF));
    EXPECT_EQ(imageAttributes(), Bytes(768, 0xFF));
}

TEST_F(ScreenFileTest, UnreadableFilesAreRefusedAndTheImageUntouched)
{
    ASSERT_EQ(mkdir("folder.scr", 0755), 0);
    const char* refused[] = {"missing.scr", "folder.scr", "/dev/null"};
    for (const char* name : refused) {
        SCOPED_TRACE(name);
        fillImage(0x5A, 0x29);

        EXPECT_FALSE(loadScreenFile(name));

        EXPECT_EQ(imageBitmap(), Bytes(6144, 0x5A));
        EXPECT_EQ(imageAttributes(), Bytes(768, 0x29));
    }
}

TEST_F(ScreenFileTest, LoadsFromAPipe)
{
    const Bytes file = numberedBytes(7000);
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    ASSERT_EQ(write(ends[1], file.data(), file.size()), static_cast<ssize_t>(file.size()));
    close(ends[1]);
    const std::string name = "/dev/fd/" + std::to_string(ends[0]);

    const bool loaded = loadScreenFile(name.c_str());
    close(ends[0]);

    ASSERT_TRUE(loaded);
    EXPECT_EQ(imageAttributes(), Bytes(file.begin() + 6144, file.begin() + 6912));
    EXPECT_TRUE(std::equal(file.begin(), file.begin() + 32, testImage.bitmap.data()));
    EXPECT_TRUE(std::equal(file.begin() + 32, file.begin() + 64, testImage.bitmap.data() + 8 * 32));
}

TEST_F(ScreenFileTest, ScreenFilesAndListingsShareOneCounter)
{
    blankScreenImage(testImage);

    const SaveResult first = saveScreenFile();
    const SaveResult second = saveSpriteListing();
    const SaveResult third = saveScreenFile();

    EXPECT_EQ(first.fileName, "0001.scr");
    EXPECT_EQ(second.fileName, "0002.spr");
    EXPECT_EQ(third.fileName, "0003.scr");
    EXPECT_TRUE(first.written && second.written && third.written);
    EXPECT_EQ(directoryEntries(), (std::vector<std::string>{"0001.scr", "0002.spr", "0003.scr"}));
    EXPECT_EQ(fileCounter, 4);
}

TEST_F(ScreenFileTest, OutputNamesAreAtLeastFourUpperCaseHexDigits)
{
    struct NameCase {
        int counter;
        const char* extension;
        const char* name;
    };
    const NameCase cases[] = {
        {0x1, ".scr", "0001.scr"},      {0x10, ".spr", "0010.spr"},
        {0xABC, ".scr", "0ABC.scr"},    {0xFFFF, ".scr", "FFFF.scr"},
        {0x10000, ".scr", "10000.scr"}, {0x12345, ".spr", "12345.spr"},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.name);
        fileCounter = c.counter;

        EXPECT_EQ(takeOutputFileName(c.extension), c.name);
        EXPECT_EQ(fileCounter, c.counter + 1);
    }
}

TEST_F(ScreenFileTest, SavePastFFFFWritesAFiveDigitName)
{
    blankScreenImage(testImage);
    fileCounter = 0xFFFF;

    const SaveResult last = saveScreenFile();
    const SaveResult next = saveScreenFile();

    EXPECT_EQ(last.fileName, "FFFF.scr");
    EXPECT_EQ(next.fileName, "10000.scr");
    EXPECT_EQ(directoryEntries(), (std::vector<std::string>{"10000.scr", "FFFF.scr"}));
}

TEST_F(ScreenFileTest, ASaveThatCannotCreateItsFileUsesUpItsNumber)
{
    blankScreenImage(testImage);
    ASSERT_EQ(rmdir(directory_.path().c_str()), 0);

    const SaveResult lostScreen = saveScreenFile();
    const SaveResult lostListing = saveSpriteListing();
    ASSERT_EQ(mkdir(directory_.path().c_str(), 0755), 0);
    ASSERT_EQ(chdir(directory_.path().c_str()), 0);
    const SaveResult saved = saveScreenFile();

    EXPECT_EQ(lostScreen.fileName, "0001.scr");
    EXPECT_FALSE(lostScreen.written);
    EXPECT_EQ(lostListing.fileName, "0002.spr");
    EXPECT_FALSE(lostListing.written);
    EXPECT_EQ(saved.fileName, "0003.scr");
    EXPECT_TRUE(saved.written);
    EXPECT_EQ(directoryEntries(), std::vector<std::string>{"0003.scr"});
}

// Writes beyond a small file size limit fail with EFBIG instead of a signal.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit limited = previous_;
        limited.rlim_cur = bytes;
        active_ = setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    bool active() const { return active_; }

private:
    rlimit previous_{};
    void (*previousHandler_)(int) = SIG_DFL;
    bool active_ = false;
};

struct SaverCase {
    const char* name;
    std::function<SaveResult()> save;
};

const SaverCase SaverCases[] = {
    {"0001.scr",
     [] {
         return saveScreenFile();
     }},
    {"0001.spr",
     [] {
         return saveSpriteListing();
     }},
};

TEST_F(ScreenFileTest, AFailedWriteLeavesNoFileAndKeepsTheEarlierOne)
{
    constexpr rlim_t SmallLimit = 1000;
    for (const SaverCase& c : SaverCases) {
        SCOPED_TRACE(c.name);
        fileCounter = 1;
        fillImage(0x5A, 0x29);
        const Bytes earlier = numberedBytes(300);
        writeFile(c.name, earlier);

        SaveResult result;
        {
            FileSizeLimit limit(SmallLimit);
            ASSERT_TRUE(limit.active());
            result = c.save();
        }

        EXPECT_EQ(result.fileName, c.name);
        EXPECT_FALSE(result.written);
        EXPECT_EQ(fileCounter, 2);
        EXPECT_EQ(readFile(c.name), earlier);
        EXPECT_EQ(directoryEntries(), std::vector<std::string>{c.name});
        std::filesystem::remove(c.name);
    }
}

TEST_F(ScreenFileTest, ADirectoryInTheWayFailsTheSaveAndLeavesNoTemporaryFile)
{
    for (const SaverCase& c : SaverCases) {
        SCOPED_TRACE(c.name);
        fileCounter = 1;
        ASSERT_EQ(mkdir(c.name, 0755), 0);

        const SaveResult result = c.save();

        EXPECT_EQ(result.fileName, c.name);
        EXPECT_FALSE(result.written);
        EXPECT_EQ(directoryEntries(), std::vector<std::string>{c.name});
        EXPECT_TRUE(std::filesystem::is_directory(c.name));
        std::filesystem::remove(c.name);
    }
}

TEST_F(ScreenFileTest, SaveReplacesAnEarlierFileOfTheSameName)
{
    writeFile("0001.scr", numberedBytes(10));
    fillImage(0x00, 0x38);
    Bytes expected(6912, 0x00);
    std::fill(expected.begin() + 6144, expected.end(), 0x38);

    const SaveResult saved = saveScreenFile();

    EXPECT_TRUE(saved.written);
    EXPECT_EQ(readFile("0001.scr"), expected);
    EXPECT_EQ(directoryEntries(), std::vector<std::string>{"0001.scr"});
}

TEST_F(ScreenFileTest, SavedFilesGetTheUsualPermissions)
{
    const mode_t previousMask = umask(022);
    blankScreenImage(testImage);

    const SaveResult saved = saveScreenFile();
    umask(previousMask);

    ASSERT_TRUE(saved.written);
    struct stat status { };
    ASSERT_EQ(stat(saved.fileName.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0644u);
}

}  // namespace

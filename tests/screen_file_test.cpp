// SPDX-License-Identifier: GPL-2.0-or-later
// Tests of .scr loading and saving, the output file numbering and failed saves.
#include "model/screen_file.h"
#include "model/screen_image.h"
#include "model/sprite_listing.h"

#include "support/output_directory_test.h"
#include "support/screen_bytes.h"
#include "support/temporary_directory.h"

#include "support/posix_only.h"

#include <gtest/gtest.h>

#include "platform/scripted/scripted_backend.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#if TAPIX_POSIX_MACHINERY
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif
#include <vector>

namespace {

// Goes through readWholeFile and turns its chars into unsigned bytes, so that values from 0x80 up
// compare equal to the expected Bytes.
Bytes readFile(const std::string& name)
{
    const std::string text = readWholeFile(name);
    return {text.begin(), text.end()};
}

void writeFile(const std::string& name, const Bytes& bytes)
{
    writeWholeFile(name, {bytes.begin(), bytes.end()});
}

// Lists the current folder, which the tests work in by relative names. The names are sorted
// because directory_iterator gives no fixed order and the callers compare whole vectors.
std::vector<std::string> directoryEntries()
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator("."))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Copies the bitmap out so that a whole image can be compared at once. The size is 192 rows of 32
// bytes, 6144 in all, stored in screen order from top to bottom, unlike the row order of the file.
Bytes imageBitmap()
{
    return {testImage.bitmap.data(), testImage.bitmap.data() + 6144};
}
Bytes imageAttributes()
{
    return {testImage.attributes.data(), testImage.attributes.data() + 768};
}

// Gives the shared testImage a known content. Tests call it before a load or save so that bytes
// left over from an earlier step cannot pass for a result.
void fillImage(std::uint8_t pattern, std::uint8_t attribute)
{
    std::fill_n(testImage.bitmap.data(), 6144, pattern);
    std::fill_n(testImage.attributes.data(), 768, attribute);
}

// The tests rely on a fresh state from the base fixture: the first number used is 0001, and the
// working folder holds only what the test itself puts there.
class ScreenFileTest : public OutputDirectoryTest { };

// Marks one byte in a file of zeros and compares the whole bitmap, so a byte that lands in the
// wrong place or in two places fails. The save test below runs the same table in the other
// direction.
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

        // Files of earlier rounds stay in the folder and each save takes a new number, so the file
        // is read back by the reported name and not by a fixed one.
        const SaveResult saved = saveScreenFile();

        ASSERT_TRUE(saved.written);
        EXPECT_EQ(readFile(saved.fileName), expected);
    }
}

// The file keeps the rows interleaved: its bytes 32 to 63 belong to screen row 8, which is bytes
// 256 to 287 of the linear bitmap. A plain copy would put them at row 1.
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

// A screen is 6912 bytes, 6144 of bitmap and 768 of attributes, so the last 88 of the 7000 bytes
// are dropped. Saving after loading must undo the row reordering exactly, or the comparison with
// the source bytes fails.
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
    // The rows of the file land eight screen rows apart, so the 100 bytes given (3 * 32 + 4) end
    // up in four separate places, and the rest of the bitmap stays 0xFF.
    Bytes expected(6144, 0xFF);
    // File offsets 0..99 are file rows 0, 1, 2 and the first four bytes of row 3.
    std::fill_n(expected.begin() + 0 * 32, 32, 0x00);
    std::fill_n(expected.begin() + 8 * 32, 32, 0x00);
    std::fill_n(expected.begin() + 16 * 32, 32, 0x00);
    std::fill_n(expected.begin() + 24 * 32, 4, 0x00);
    // Zeros beforehand make sure that each 0xFF found later was put there by the load.
    fillImage(0x00, 0x00);

    ASSERT_TRUE(loadScreenFile("short.scr"));

    EXPECT_EQ(imageBitmap(), expected);
    EXPECT_EQ(imageAttributes(), Bytes(768, 0xFF));
}

// The extreme case of a short file: no byte is present, yet the load succeeds and sets all 6912
// bytes. Being empty is not a reason to refuse a file.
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
    // On POSIX systems a folder can be opened for reading although reads from it fail, so a
    // successful open alone must not count as a loaded screen.
    ASSERT_TRUE(std::filesystem::create_directory("folder.scr"));
    const char* refused[] = {"missing.scr", "folder.scr"};
    for (const char* name : refused) {
        SCOPED_TRACE(name);
        // Refilled for each name with values that are neither 0x00 nor 0xFF, so a refused load
        // that had already cleared or padded the image would show.
        fillImage(0x5A, 0x29);

        EXPECT_FALSE(loadScreenFile(name));

        EXPECT_EQ(imageBitmap(), Bytes(6144, 0x5A));
        EXPECT_EQ(imageAttributes(), Bytes(768, 0x29));
    }
}

#if TAPIX_POSIX_MACHINERY
// Any file that opens is a screen by the rule of short and long files.
TEST_F(ScreenFileTest, DevicesLoadAsTheBytesTheyGive)
{
    // /dev/null ends at once and so acts like an empty file, padded with 0xFF. /dev/zero has no
    // end, so the load finishes only if it stops after the bytes of one screen.
    const struct {
        const char* name;
        std::uint8_t every;
    } devices[] = {{"/dev/null", 0xFF}, {"/dev/zero", 0x00}};
    for (const auto& device : devices) {
        SCOPED_TRACE(device.name);
        fillImage(0x5A, 0x29);

        EXPECT_TRUE(loadScreenFile(device.name));

        EXPECT_EQ(imageBitmap(), Bytes(6144, device.every));
        EXPECT_EQ(imageAttributes(), Bytes(768, device.every));
    }
}

// A writer that comes late and sends its screen in pieces, a second apart.
TEST_F(ScreenFileTest, AFifoLoadsTheDataOfAWriterThatComesLateAndWritesSlowly)
{
    ASSERT_EQ(mkfifo("slow.scr", 0600), 0);
    const Bytes file = numberedBytes(6912);
    // The writer has to be another process, because opening a FIFO for writing waits for a reader
    // and the load in this process is that reader.
    const pid_t writer = fork();
    if (writer == 0) {
        usleep(300000);
        const int descriptor = open("slow.scr", O_WRONLY);
        // Three pieces of 2304 bytes make up the 6912. A loader that took the first short read for
        // the end of the file would pad the rest with 0xFF.
        for (std::size_t at = 0; at < file.size(); at += 2304) {
            if (write(descriptor, file.data() + at, 2304) != 2304) {
                _exit(1);
            }
            usleep(1000000);
        }
        // _exit leaves the child without running exit handlers or flushing buffers copied from the
        // parent, so the test program's own output and clean-up happen once.
        _exit(0);
    }

    const bool loaded = loadScreenFile("slow.scr");
    int status = 0;
    // The child is reaped before the first ASSERT, which would leave the test early if the load
    // had failed.
    waitpid(writer, &status, 0);

    ASSERT_TRUE(loaded) << loadFailureReason;
    // The attributes start at offset 6144, inside the third piece (4608 to 6911), so matching them
    // shows that the load waited through both pauses.
    EXPECT_EQ(imageAttributes(), Bytes(file.begin() + 6144, file.end()));
    EXPECT_TRUE(std::equal(file.begin(), file.begin() + 32, testImage.bitmap.data()));
}

// Nothing writes to the FIFO: start-up gives up after a while instead of hanging, or at
// once when ESC is typed meanwhile.
TEST_F(ScreenFileTest, AFifoWithNoWriterIsGivenUp)
{
    ASSERT_EQ(mkfifo("lonely.scr", 0600), 0);
    scripted::reset();
    const auto start = std::chrono::steady_clock::now();

    EXPECT_FALSE(loadScreenFile("lonely.scr"));

    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(loadFailureReason, "nothing was written to it within 10 seconds");
    EXPECT_GE(waited, std::chrono::seconds(10));
    // The two seconds above the limit leave room for a busy machine. This part of the test really
    // waits, so it takes at least ten seconds to run.
    EXPECT_LT(waited, std::chrono::seconds(12));

    // 27 is the Esc code. The key typed ahead of it neither ends the wait nor hides the Esc behind
    // it.
    scripted::typeKeys({'a', 27});
    const auto again = std::chrono::steady_clock::now();
    EXPECT_FALSE(loadScreenFile("lonely.scr"));
    EXPECT_LT(std::chrono::steady_clock::now() - again, std::chrono::milliseconds(200));
    EXPECT_EQ(loadFailureReason, "stopped waiting for data: Esc was pressed");
}

TEST_F(ScreenFileTest, LoadsFromAPipe)
{
    const Bytes file = numberedBytes(7000);
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    // The whole write fits into the usual pipe buffer, so it does not block although nobody is
    // reading yet.
    ASSERT_EQ(write(ends[1], file.data(), file.size()), static_cast<ssize_t>(file.size()));
    // With the only write end closed, a read beyond the 7000 bytes meets the end of the data
    // instead of waiting for more.
    close(ends[1]);
    // /dev/fd/N names a descriptor that is already open in this process, so the read end must stay
    // open until the load has returned.
    const std::string name = "/dev/fd/" + std::to_string(ends[0]);

    const bool loaded = loadScreenFile(name.c_str());
    close(ends[0]);

    ASSERT_TRUE(loaded);
    EXPECT_EQ(imageAttributes(), Bytes(file.begin() + 6144, file.begin() + 6912));
    EXPECT_TRUE(std::equal(file.begin(), file.begin() + 32, testImage.bitmap.data()));
    EXPECT_TRUE(std::equal(file.begin() + 32, file.begin() + 64, testImage.bitmap.data() + 8 * 32));
}
#endif

// A number is used once across both kinds of file, so a listing saved between two screens takes
// 0002 and the next screen gets 0003. The counter holds the next number to try, hence 4 after
// three saves.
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

// Four digits are a minimum, not a limit: 0xABC is padded to 0ABC, while 0x10000 grows to five
// digits. The counter is passed as a variable and moves on by one with each name taken.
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

        EXPECT_EQ(takeOutputFileName(fileCounter, c.extension), c.name);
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
    // The list is in character order, where '1' comes before 'F', so the later file stands first.
    EXPECT_EQ(directoryEntries(), (std::vector<std::string>{"10000.scr", "FFFF.scr"}));
}

#if TAPIX_POSIX_MACHINERY
TEST_F(ScreenFileTest, ASaveThatCannotCreateItsFileUsesUpItsNumber)
{
    blankScreenImage(testImage);
    // Removing the empty working folder leaves the process in a place where no file can be
    // created, which makes both of the next saves fail.
    ASSERT_EQ(rmdir(directory_.path().c_str()), 0);

    const SaveResult lostScreen = saveScreenFile();
    const SaveResult lostListing = saveSpriteListing();
    ASSERT_EQ(mkdir(directory_.path().c_str(), 0755), 0);
    // A new folder at the same path is not the one the process is still in, so it has to be
    // entered again before a save can work.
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
#endif

#if TAPIX_POSIX_MACHINERY
// Writes beyond a small file size limit fail with EFBIG instead of a signal.
class FileSizeLimit {
public:
    // The signal is ignored before the limit is lowered, since SIGXFSZ ends the process by
    // default. Only the soft limit changes; the hard one stays, which lets the destructor raise
    // the soft limit again without special rights.
    explicit FileSizeLimit(rlim_t bytes)
    {
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit limited = previous_;
        limited.rlim_cur = bytes;
        active_ = setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    // Undoes the steps in reverse order, so that the signal is still ignored for as long as the
    // small limit applies.
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    // A copy would put the old limit and handler back a second time, at the end of its own life.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    // Tells whether the limit took hold. The test asserts it first, because without the limit the
    // save would simply succeed.
    bool active() const { return active_; }

private:
    rlimit previous_{};
    void (*previousHandler_)(int) = SIG_DFL;
    bool active_ = false;
};

#endif

// Lets one test body cover both kinds of output. The names are those of numbers 1 and 2, so a save
// that finds the first one in use must report the second.
struct SaverCase {
    const char* first;
    const char* second;
    std::function<SaveResult()> save;
};

const SaverCase SaverCases[] = {
    {"0001.scr", "0002.scr",
     [] {
         return saveScreenFile();
     }},
    {"0001.spr", "0002.spr",
     [] {
         return saveSpriteListing();
     }},
};

#if TAPIX_POSIX_MACHINERY
// The counter starts at 1 but that name is taken, so the save moves on to number 2, fails at the
// size limit and removes the partial file. Both numbers are spent, which leaves the counter at 3.
TEST_F(ScreenFileTest, AFailedWriteLeavesNoFileAndKeepsTheEarlierOne)
{
    constexpr rlim_t SmallLimit = 1000;
    for (const SaverCase& c : SaverCases) {
        SCOPED_TRACE(c.first);
        fileCounter = 1;
        fillImage(0x5A, 0x29);
        const Bytes earlier = numberedBytes(300);
        writeFile(c.first, earlier);

        SaveResult result;
        {
            // The limit applies to the whole process, so it lives in a block of its own around the
            // save and is gone before results are checked.
            FileSizeLimit limit(SmallLimit);
            ASSERT_TRUE(limit.active());
            result = c.save();
        }

        EXPECT_EQ(result.fileName, c.second);
        EXPECT_FALSE(result.written);
        EXPECT_EQ(result.reason, "File too large");
        EXPECT_EQ(fileCounter, 3);
        EXPECT_EQ(readFile(c.first), earlier);
        EXPECT_EQ(directoryEntries(), std::vector<std::string>{c.first});
        // Clears the folder for the next saver, whose check of the directory list expects just its
        // own earlier file.
        std::filesystem::remove(c.first);
    }
}

// Whatever holds a numbered name, a save leaves it as it was and takes the next number.
TEST_F(ScreenFileTest, ANameInUseInAnyFormIsSkippedAndLeftAsItWas)
{
    // One way to occupy a name: make puts the thing there, and unchanged tells after the save
    // whether it is still the same.
    struct Holder {
        const char* what;
        std::function<void(const char* name)> make;
        std::function<bool(const char* name)> unchanged;
    };
    const Bytes earlier = numberedBytes(10);
    const Holder holders[] = {
        {"a file", [&](const char* name) { writeFile(name, earlier); },
         [&](const char* name) {
             return readFile(name) == earlier;
         }},
        {"a folder", [](const char* name) { mkdir(name, 0755); },
         [](const char* name) {
             return std::filesystem::is_directory(name);
         }},
        {"a link to nothing", [](const char* name) { symlink("missing", name); },
         [](const char* name) {
             return std::filesystem::is_symlink(name) && !std::filesystem::exists("missing");
         }},
        {"a pipe", [](const char* name) { mkfifo(name, 0644); },
         [](const char* name) {
             return std::filesystem::is_fifo(name);
         }},
    };
    for (const SaverCase& c : SaverCases) {
        for (const Holder& holder : holders) {
            SCOPED_TRACE(std::string(c.first) + " held by " + holder.what);
            fileCounter = 1;
            blankScreenImage(testImage);
            holder.make(c.first);

            const SaveResult result = c.save();

            EXPECT_TRUE(result.written);
            EXPECT_EQ(result.fileName, c.second);
            EXPECT_EQ(fileCounter, 3);
            EXPECT_TRUE(holder.unchanged(c.first));
            EXPECT_EQ(directoryEntries(), (std::vector<std::string>{c.first, c.second}));
            // The holder may be a folder, a link or a FIFO, so remove_all takes whatever is there.
            // The next round needs both names free.
            std::filesystem::remove_all(c.first);
            std::filesystem::remove(c.second);
        }
    }
}

// Only the exact name counts as taken: 0001.scr is skipped, but 0002.spr does not stop 0002.scr.
// Numbering fills the gap up to 0003 and does not jump past the highest file, 0004.scr.
TEST_F(ScreenFileTest, InAFolderOfEarlierSavesNumbersGoOnAfterTheFilesInTheWay)
{
    writeFile("0001.scr", numberedBytes(1));
    writeFile("0002.spr", numberedBytes(2));
    writeFile("0004.scr", numberedBytes(4));
    fillImage(0x00, 0x38);
    Bytes expected(6912, 0x00);
    std::fill(expected.begin() + 6144, expected.end(), 0x38);

    const SaveResult first = saveScreenFile();
    const SaveResult second = saveScreenFile();

    EXPECT_EQ(first.fileName, "0002.scr");
    EXPECT_EQ(second.fileName, "0003.scr");
    EXPECT_EQ(readFile("0002.scr"), expected);
    EXPECT_EQ(readFile("0001.scr"), numberedBytes(1));
    EXPECT_EQ(readFile("0002.spr"), numberedBytes(2));
    EXPECT_EQ(readFile("0004.scr"), numberedBytes(4));
    EXPECT_EQ(fileCounter, 4);
}

// Copies of the program saving into one folder at once: every save gets a name of its
// own and every file holds the screen of the copy that reported it.
TEST_F(ScreenFileTest, ProgramsSavingIntoOneFolderAtOnceNeverTakeTheSameName)
{
    constexpr int Copies = 4;
    constexpr int SavesEach = 40;
    std::vector<pid_t> children;
    for (int copy = 0; copy < Copies; ++copy) {
        // Each child gets its own copy of fileCounter with the same starting value, so all four
        // try the same numbers and only the creation of the file can settle who gets one.
        const pid_t child = fork();
        if (child == 0) {
            // The copy number becomes the bitmap pattern, so the first byte of a saved file tells
            // which process wrote it.
            fillImage(static_cast<std::uint8_t>(copy), 0x38);
            std::string names;
            bool allWritten = true;
            for (int i = 0; i < SavesEach; ++i) {
                const SaveResult saved = saveScreenFile();
                allWritten = allWritten && saved.written;
                names += saved.fileName + "\n";
            }
            // Memory is not shared after fork, so the names go back to the parent in a file. Their
            // own naming keeps these files apart from the numbered saves.
            writeWholeFile("names-" + std::to_string(copy), names);
            _exit(allWritten ? 0 : 1);
        }
        children.push_back(child);
    }
    for (const pid_t child : children) {
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }

    std::vector<std::string> reported;
    for (int copy = 0; copy < Copies; ++copy) {
        std::istringstream names(readWholeFile("names-" + std::to_string(copy)));
        for (std::string name; std::getline(names, name);) {
            reported.push_back(name);
            const Bytes file = readFile(name);
            ASSERT_EQ(file.size(), 6912u) << name;
            EXPECT_EQ(file[0], copy) << name;
        }
    }
    std::sort(reported.begin(), reported.end());
    // After sorting, equal names would be neighbours, so finding no equal pair means that no name
    // was reported twice.
    EXPECT_EQ(std::adjacent_find(reported.begin(), reported.end()), reported.end());
    EXPECT_EQ(reported.size(), static_cast<std::size_t>(Copies * SavesEach));
    // 4 * 40 saves and the 4 name lists make 164 entries. More would mean a file left behind that
    // no copy reported.
    EXPECT_EQ(directoryEntries().size(), static_cast<std::size_t>(Copies * SavesEach + Copies));
}

TEST_F(ScreenFileTest, SavedFilesGetTheUsualPermissions)
{
    // The result depends on the process mask, so the test fixes it: the usual 0666 less 022 gives
    // 0644. The old mask is put back before the first ASSERT can leave the test.
    const mode_t previousMask = umask(022);
    blankScreenImage(testImage);

    const SaveResult saved = saveScreenFile();
    umask(previousMask);

    ASSERT_TRUE(saved.written);
    struct stat status { };
    ASSERT_EQ(stat(saved.fileName.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0644u);
}
#endif

}  // namespace

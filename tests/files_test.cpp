// SPDX-License-Identifier: GPL-2.0-or-later
// Tests of the POSIX files service on its own: how much an input read takes, the text
// read's refusals, and whole-or-nothing output files.
#include "platform/files.h"

#include "support/byte_difference.h"
#include "support/posix_only.h"
#include "support/screen_bytes.h"
#include "support/temporary_directory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>
#if TAPIX_POSIX_MACHINERY
#include "platform/posix/posix_files.h"
#include "platform/signals.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#endif

namespace {

// Exercises the file reading and writing service on real files inside a temporary directory. The
// fixture seeds inputs without going through the service under test, and lists the directory
// afterwards, so a test can show both that the right bytes arrived and that nothing stray was left
// beside them. The POSIX part goes on to FIFOs, devices, links, file modes and mapped inputs. A
// derived fixture flips a global switch so that saves go through named temporary files, and has to
// put it back. The path name checks need neither fixture nor disk.
class FilesTest : public testing::Test {
protected:
    // A fatal failure in SetUp keeps gtest from running the test body, so no test goes on to build
    // paths from an empty directory name.
    void SetUp() override { ASSERT_FALSE(directory_.path().empty()); }

    // The name may hold a folder, as in "pictures/target.scr", but that folder must have been
    // created first. The full path comes back, ready to pass to the service.
    std::string put(const std::string& name, const Bytes& bytes)
    {
        const std::string path = directory_.file(name);
        writeWholeFile(path, {bytes.begin(), bytes.end()});
        return path;
    }

    // Lists one level only, hidden names included and the contents of subfolders left out. The
    // iteration order is unspecified, so a caller that compares several names sorts them first.
    std::vector<std::string> entries() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(directory_.path())) {
            names.push_back(entry.path().filename().string());
        }
        return names;
    }

    // gtest builds a new fixture object for each test, so files put here are not carried from one
    // test to the next.
    TemporaryDirectory directory_;
};

TEST_F(FilesTest, AnInputReadTakesAtMostItsLimitAcrossReadChunks)
{
    struct Case {
        std::size_t fileBytes;
        std::size_t maxBytes;
        // The smaller of the two sizes above. With 70000 bytes and a limit of 65537 the read has
        // to go exactly one byte into its second chunk, while a limit of 65536 must stop on the
        // chunk's end.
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

        // Comparing with the file's prefix checks the order of the chunks as well as the length.
        // The cast is there because iterator arithmetic takes a signed distance.
        EXPECT_EQ(bytes, Bytes(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(c.read)));
    }
}

// The reasons are compared exactly, so they must be the system's bare error text with no path
// added. The buffer starts with three bytes, which makes its emptiness afterwards proof that a
// failed read clears it.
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

// The limit equals the file's size in the first read, so a file that just fits is accepted. An
// empty file succeeds with no bytes and a refusal also leaves no bytes, so only the return value
// tells them apart. /dev/null is refused although it can be opened and read.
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
        // Refilled each round, so that finding it empty is the work of this refusal and not left
        // over from the one before.
        bytes = {1};
        EXPECT_FALSE(readTextFile(name, 16, bytes));
        EXPECT_TRUE(bytes.empty());
    }
}

// All four sizes go to the same name, so from the second round on the save replaces an earlier
// file. Size 0 must still create the file, and the listing must show no temporary next to it.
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

// The empty listing also shows that the missing folder is not created on the caller's behalf.
TEST_F(FilesTest, AnOutputFileInAMissingFolderFailsWithItsReasonAndLeavesNothing)
{
    std::string reason;

    EXPECT_FALSE(writeOutputFile(directory_.file("missing/out.bin"), numberedBytes(10), reason));

    EXPECT_EQ(reason, "No such file or directory");
    EXPECT_TRUE(entries().empty());
}

#if TAPIX_POSIX_MACHINERY

// Uses lstat so that a symbolic link is reported itself, not the file it leads to; the link test
// depends on that. If the call fails, the failure is recorded and a zeroed status is returned, so
// the test carries on.
struct stat statusOf(const std::string& path)
{
    struct stat status { };
    EXPECT_EQ(lstat(path.c_str(), &status), 0) << path;
    return status;
}

// What a FIFO was given, read by a reader of its own while the output is written.
class FifoReader {
public:
    // Opening a FIFO blocks until its other end is opened too, so the reader needs its own thread
    // before the write starts. An object must have its received() called before it is destroyed,
    // because destroying a joinable std::thread ends the program.
    explicit FifoReader(const std::string& path)
        : reader_([this, path] { received_ = readWholeFile(path); })
    {
    }
    // The join comes first: it waits for the writer to close the FIFO and makes the string safe to
    // read from this thread. It may be called once only, since a second join throws.
    std::string received()
    {
        reader_.join();
        return received_;
    }

private:
    // Must stay declared before the thread. Members are built in declaration order, and the thread
    // assigns to this string as soon as it runs.
    std::string received_;
    std::thread reader_;
};

TEST_F(FilesTest, AnOutputOntoAFifoOrADeviceWritesIntoItAsItIs)
{
    const Bytes bytes = numberedBytes(6912);
    const std::string fifo = directory_.file("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    FifoReader reader(fifo);
    std::string reason;

    ASSERT_TRUE(writeOutputFile(fifo, bytes, reason)) << reason;

    const std::string received = reader.received();
    EXPECT_EQ(Bytes(received.begin(), received.end()), bytes);
    // Still a FIFO afterwards, so the save wrote into it and did not put a regular file in its
    // place.
    EXPECT_TRUE(S_ISFIFO(statusOf(fifo).st_mode));
    // A device of its own (the null device's numbers) rather than the machine's.
    const std::string device = directory_.file("null");
    // The FIFO half has already been checked by the time this skips; only the device half needs
    // the privilege.
    if (mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) {
        GTEST_SKIP() << "making a device needs a privilege";
    }
    ASSERT_TRUE(writeOutputFile(device, bytes, reason)) << reason;
    EXPECT_TRUE(S_ISCHR(statusOf(device).st_mode));
    EXPECT_EQ(entries().size(), 2u);
}

TEST_F(FilesTest, AnOutputThroughASymbolicLinkReplacesItsTargetAndKeepsTheLink)
{
    const Bytes bytes = numberedBytes(100);
    ASSERT_EQ(std::filesystem::create_directory(directory_.file("pictures")), true);
    put("pictures/target.scr", numberedBytes(7));
    struct Case {
        const char* link;
        const char* leadsTo;
        // Where the bytes must arrive, relative to the temporary directory. A link's relative
        // target counts from the link's own folder, so "pictures/inside" leading to "target.scr"
        // means pictures/target.scr and not a file at the top.
        const char* written;
    };
    // The order matters: "chained" goes through the link that the first row creates. "dangling"
    // leads to a file that does not exist yet, so the save has to create it at the far end.
    const Case cases[] = {
        {"relative", "pictures/target.scr", "pictures/target.scr"},
        {"pictures/inside", "target.scr", "pictures/target.scr"},
        {"chained", "relative", "pictures/target.scr"},
        {"dangling", "pictures/new.scr", "pictures/new.scr"},
    };
    for (const Case& link : cases) {
        SCOPED_TRACE(link.link);
        const std::string path = directory_.file(link.link);
        ASSERT_EQ(symlink(link.leadsTo, path.c_str()), 0);
        std::string reason;

        ASSERT_TRUE(writeOutputFile(path, bytes, reason)) << reason;

        EXPECT_TRUE(S_ISLNK(statusOf(path).st_mode));
        const std::string written = readWholeFile(directory_.file(link.written));
        EXPECT_EQ(Bytes(written.begin(), written.end()), bytes);
    }
    const std::string loop = directory_.file("loop");
    // A link to itself can never be resolved, so the save has to give up with an error and not
    // follow it for ever.
    ASSERT_EQ(symlink("loop", loop.c_str()), 0);
    std::string reason;
    EXPECT_FALSE(writeOutputFile(loop, bytes, reason));
    EXPECT_EQ(reason, "Too many levels of symbolic links");
}

// A file with a second hard link has to be rewritten in place: renaming a new file over one name
// would leave the other on the old inode with the old bytes. The shared file shrinks from 20000
// bytes to 6912, so a tail that was not cut off would show in the comparison.
TEST_F(FilesTest, AReplacedFileKeepsItsModeAndItsOtherHardLinks)
{
    const Bytes bytes = numberedBytes(6912);
    const std::string path = put("private.png", numberedBytes(3));
    ASSERT_EQ(chmod(path.c_str(), 0600), 0);
    const std::string shared = put("shared.png", numberedBytes(20000));
    const std::string other = directory_.file("other-link.png");
    ASSERT_EQ(link(shared.c_str(), other.c_str()), 0);
    std::string reason;

    ASSERT_TRUE(writeOutputFile(path, bytes, reason)) << reason;
    ASSERT_TRUE(writeOutputFile(shared, bytes, reason)) << reason;

    // The mask drops the file type bits that st_mode also carries and keeps the permission, set-id
    // and sticky bits.
    EXPECT_EQ(statusOf(path).st_mode & 07777, 0600u);
    EXPECT_EQ(statusOf(shared).st_ino, statusOf(other).st_ino);
    EXPECT_EQ(statusOf(shared).st_nlink, 2u);
    const std::string seen = readWholeFile(other);
    EXPECT_EQ(Bytes(seen.begin(), seen.end()), bytes);
    EXPECT_EQ(entries().size(), 3u);
}

TEST_F(FilesTest, AnOutputNameOfTheLongestLengthAllowedIsWritten)
{
    // 251 letters and the 4 of ".png" make 255, the usual limit for one name on Linux. A temporary
    // named by adding to the output's name would be too long here.
    const std::string path = directory_.file(std::string(251, 'n') + ".png");
    std::string reason;

    ASSERT_TRUE(writeOutputFile(path, numberedBytes(10), reason)) << reason;

    EXPECT_EQ(entries().size(), 1u);
}

// Large inputs are mapped and their pages given back as a decoder goes: what is given back
// reads the same afterwards, and a buffer of the program's own is never touched.
TEST_F(FilesTest, GivingBackAnInputsPagesKeepsItsBytes)
{
    const Bytes large = numberedBytes(3 << 20);
    const std::string path = put("large.png", large);
    InputBytes mapped;
    std::string reason;
    ASSERT_TRUE(openInputBytes(path, large.size(), mapped, reason)) << reason;
    // Without a mapping the rest of the test would say nothing about mapped pages, so it stops
    // here.
    ASSERT_TRUE(mapped.mapping);
    Bytes owned = numberedBytes(1 << 20);

    releaseInputPages(mapped.bytes());
    // Dropping pages is harmless for a file mapping, which can be read from the file again, but on
    // Linux private memory dropped with MADV_DONTNEED comes back as zeros. The owned buffer must
    // therefore come through unchanged.
    releaseInputPages(owned);

    const std::span<const std::uint8_t> seen = mapped.bytes();
    EXPECT_EQ(byteDifference(Bytes(seen.begin(), seen.end()), large), "");
    EXPECT_EQ(byteDifference(owned, numberedBytes(1 << 20)), "");
}

// Another program cutting a mapped input short ends the converter with a line, not a crash.
TEST_F(FilesTest, AMappedInputCutShortEndsTheProgramWithALine)
{
    const std::string path = put("large.png", numberedBytes(2 << 20));
    // gtest runs the block in a child process, so the handler and the exit stay out of the test
    // program. The file is cut only after it is mapped; touching its last byte then raises SIGBUS.
    // The volatile variable keeps the compiler from dropping that read. Exit code 3 means the
    // preparation failed and 4 that the read went through, so neither passes for the expected 1.
    EXPECT_EXIT(
        {
            endOnCutShortInput("tapix-convert");
            InputBytes mapped;
            std::string reason;
            if (!openInputBytes(path, 2 << 20, mapped, reason) || truncate(path.c_str(), 0) != 0)
                std::_Exit(3);
            volatile std::uint8_t last = mapped.bytes().back();
            static_cast<void>(last);
            std::_Exit(4);
        },
        ::testing::ExitedWithCode(1),
        "^tapix-convert: an input file was cut short while it was read\n$");
}

// File systems without unnamed files: temporary names, locked while written.
class FilesWithoutUnnamedFiles : public FilesTest {
protected:
    void SetUp() override
    {
        FilesTest::SetUp();
        unnamedFilesAllowed = false;
    }
    // The switch is global and outlives the fixture; left off, it would send later tests down the
    // named-temporary path as well. TearDown runs even when the test body fails.
    void TearDown() override { unnamedFilesAllowed = true; }
};

// A leftover temporary goes only if its name has the right shape and nobody holds its lock.
// ".tapix-notours" is unlocked yet stays: its ending has seven characters where the other two have
// six.
TEST_F(FilesWithoutUnnamedFiles, ASaveRemovesTheTemporariesNoRunningCopyHolds)
{
    const std::string stale = put(".tapix-Ab12Cd", numberedBytes(5));
    const std::string held = put(".tapix-Zz99Yy", numberedBytes(5));
    const std::string mine = put(".tapix-notours", numberedBytes(5));
    const int holder = open(held.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(holder, 0);
    // flock locks belong to the open file description, so this one conflicts with the service's
    // attempt even within one process. LOCK_NB makes a failure show at once instead of hanging.
    ASSERT_EQ(flock(holder, LOCK_EX | LOCK_NB), 0);
    const Bytes bytes = numberedBytes(6912);
    std::string reason;

    ASSERT_TRUE(writeOutputFile(directory_.file("out.scr"), bytes, reason)) << reason;

    // Closing releases the lock, so it has to wait until the save is over.
    close(holder);
    std::vector<std::string> left = entries();
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{".tapix-Zz99Yy", ".tapix-notours", "out.scr"}));
    const std::string written = readWholeFile(directory_.file("out.scr"));
    EXPECT_EQ(Bytes(written.begin(), written.end()), bytes);
}

TEST_F(FilesWithoutUnnamedFiles, NumberedSavesAndReplacedFilesLeaveOnlyTheirNames)
{
    CurrentDirectory inside(directory_.path());
    put("0001.scr", numberedBytes(1));
    const std::string earlier = put("out.scr", numberedBytes(3));
    ASSERT_EQ(chmod(earlier.c_str(), 0640), 0);
    std::string reason;
    int next = 0;
    std::string name;

    // The name maker is asked again while a name is taken: it gives "0001.scr", which exists, then
    // "0002.scr", which is free and is reported back through name.
    ASSERT_TRUE(writeNewFile(
        numberedBytes(6912), [&next] { return "000" + std::to_string(++next) + ".scr"; }, name,
        reason))
        << reason;
    ASSERT_TRUE(writeOutputFile("out.scr", numberedBytes(6912), reason)) << reason;

    EXPECT_EQ(name, "0002.scr");
    EXPECT_EQ(statusOf("out.scr").st_mode & 07777, 0640u);
    std::vector<std::string> left = entries();
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"0001.scr", "0002.scr", "out.scr"}));
}

// The umask as the kernel holds it, read without changing it.
unsigned currentUmask()
{
    const std::string status = readWholeFile("/proc/self/status");
    const std::size_t at = status.find("Umask:");
    // Skips the six characters of "Umask:"; stoul passes over the blank that follows and reads the
    // digits as octal. A missing line gives 0, which differs from the 027 set by the test below
    // and so makes it skip.
    return at == std::string::npos
        ? 0u
        : static_cast<unsigned>(std::stoul(status.substr(at + 6), nullptr, 8));
}

// A new file gets the mode a plain create gives it, and saving never touches the umask that
// the other threads' files are created with.
TEST_F(FilesWithoutUnnamedFiles, NewFilesFollowTheUmaskWhichSavesLeaveAlone)
{
    CurrentDirectory inside(directory_.path());
    // A plain create asks for 0666, and 0666 without the bits of 027 is 0640, the mode expected at
    // the end.
    const mode_t previous = umask(027);
    if (currentUmask() != 027u) {
        umask(previous);
        GTEST_SKIP() << "the kernel does not show the umask";
    }
    std::atomic<bool> saving = true;
    std::string reason;
    bool written = true;
    // The umask is shared by all threads of the process, so a save that changed it even briefly
    // could be seen by the polling loop below. The saves stop at the first failure, which keeps
    // its reason from being overwritten.
    std::thread saver([&] {
        for (int i = 0; i < 600 && written; ++i) {
            written = writeOutputFile("out" + std::to_string(i % 4) + ".scr", numberedBytes(6912),
                                      reason);
        }
        saving = false;
    });
    unsigned seen = 027u;
    while (saving && seen == 027u) {
        seen = currentUmask();
    }
    // written and reason are plain variables, so they may be read only once the saver has been
    // joined. The umask is restored before the checks because it would outlive this test.
    saver.join();
    umask(previous);

    EXPECT_TRUE(written) << reason;
    EXPECT_EQ(seen, 027u);
    EXPECT_EQ(statusOf("out0.scr").st_mode & 07777, 0640u);
}

#endif

// The parts of a path as the system built for separates them: on Windows a backslash and
// a drive's colon end a folder as a slash does; elsewhere they are part of the name.
struct PathCase {
    const char* path;
    // What follows the last separator; empty when the path ends in one.
    const char* base;
    // The base name up to its last dot. A dot that opens the name does not cut it, so ".tap" is
    // its own stem although its extension is "tap".
    const char* stem;
    // What follows the last dot of the base name, without the dot and with its case kept. A dot in
    // a folder's name does not count, so "out/sub.d/title" has none.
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

// A folder and a missing name both give a plain false, so the answer alone does not say whether
// anything is there.
TEST_F(FilesTest, OnlyARegularFileIsRegular)
{
    EXPECT_TRUE(isRegularFile(put("screen.scr", Bytes(3, 0))));
    EXPECT_FALSE(isRegularFile(directory_.path()));
    EXPECT_FALSE(isRegularFile(directory_.file("missing.scr")));

    // A UTF-8 name the service wrote is the same file to every one of its questions.
    const std::string named = directory_.file("\xD0\xBA\xD0\xB0\xD0\xB4\xD1\x80.png");
    std::string reason;
    ASSERT_TRUE(writeOutputFile(named, Bytes(5, 0x89), reason)) << reason;
    EXPECT_TRUE(isRegularFile(named));
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(readInputFile(named, 100, bytes, reason)) << reason;
    EXPECT_EQ(bytes, Bytes(5, 0x89));
}

}  // namespace

// DOS-style name matching and safe writes.
#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include "platform/files.h"
#include "platform/headless/headless.h"
#include "temp_dir.h"

namespace {

// Names beginning with a dot are counted too, so a temporary file left behind by a save shows up
// in the total. Because exists() follows symbolic links, a link counts only while it leads to
// something.
size_t EntryCount(const std::string& directory) {
    size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(directory)) count += entry.exists();
    return count;
}

TEST(ResolveFileName, MatchesWithoutRegardToCase) {
    TempDir dir;
    // The last two names differ only in case, so this setup needs a file system that keeps both.
    // Asking for "a.txt" must still give "A.TXT", even though an exact match exists.
    for (const char* name : {"KELDORAN.HSC", "level1.dat", "Mixed.Txt", "a.txt", "A.TXT"}) WriteFile(dir / name, "x");
    std::filesystem::create_directory(dir / "Sub");
    WriteFile(dir / "Sub/Inner.AFS", "x");
    const struct {
        const char* asked;
        const char* found;
    } cases[] = {
        {"KELDORAN.HSC", "KELDORAN.HSC"},
        {"keldoran.hsc", "KELDORAN.HSC"},
        {"LEVEL1.DAT", "level1.dat"},
        {"mixed.txt", "Mixed.Txt"},
        {"missing.txt", "missing.txt"},
        {"a.txt", "A.TXT"},
        {"A.TXT", "A.TXT"},
        {"a.TXT", "A.TXT"},
        {"Sub/inner.afs", "Sub/Inner.AFS"},
        {"sub/inner.afs", "sub/inner.afs"},  // only the last part of a name is matched
    };
    for (const auto& c : cases) EXPECT_EQ(ResolveFileName(dir / c.asked), dir / c.found) << c.asked;
    EXPECT_EQ(ResolveFileName(""), "");
}

// A reader and a writer spelling the name differently meet at one file.
TEST(ResolveFileName, PicksOneFileForEverySpelling) {
    TempDir dir;
    WriteFile(dir / "level8.dat", "x");
    WriteFile(dir / "LEVEL8.DAT", "x");
    for (const char* asked : {"level8.dat", "LEVEL8.DAT", "Level8.Dat"})
        EXPECT_EQ(ResolveFileName(dir / asked), dir / "LEVEL8.DAT") << asked;
}

// gtest builds a new fixture object for each test, so every test gets its own TempDir and the
// entry counts cover only what that test put there.
class SaveFileSafelyTest : public ::testing::Test {
  protected:
    void SetUp() override {
        HeadlessReset();
        HeadlessCaptureTrace(100);
    }
    TempDir dir;
};

TEST_F(SaveFileSafelyTest, ReplacesTheFileOfAnyCaseAndTraces) {
    WriteFile(dir / "keldoran.hsc", "old contents");
    chmod((dir / "keldoran.hsc").c_str(), 0640);
    // The asked spelling differs from the one on disk: the contents must land in the existing
    // lower-case file, while the trace line repeats the name as the caller gave it.
    std::string name = dir / "KELDORAN.HSC";
    ASSERT_EQ(SaveFileSafely(name, "new", 3), 0);
    EXPECT_EQ(ReadFile(dir / "keldoran.hsc"), "new");
    EXPECT_EQ(EntryCount(dir.path), 1u);  // no second file, no temporary left
    struct stat info;
    ASSERT_EQ(stat((dir / "keldoran.hsc").c_str(), &info), 0);
    // The mask drops the file type bits and leaves the permissions, which must survive the
    // replacement.
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    ASSERT_FALSE(HeadlessTraceLines().empty());
    EXPECT_EQ(HeadlessTraceLines().back(), "0.000 write file=" + name + " bytes=3");

    ASSERT_EQ(SaveFileSafely(dir / "NEW.CFG", "", 0), 0);
    EXPECT_EQ(ReadFile(dir / "NEW.CFG"), "");
}

TEST_F(SaveFileSafelyTest, FailureReportsTheErrorAndKeepsTheOldFile) {
    EXPECT_EQ(SaveFileSafely(dir / "no-such-dir/KELDORAN.CFG", "x", 1), ENOENT);
    // The 2 is the numeric value of ENOENT, the same error the call returns.
    EXPECT_EQ(HeadlessTraceLines().back(), "0.000 write file=" + (dir / "no-such-dir/KELDORAN.CFG") + " error=2");

    // A directory in the way: the rename fails, the temporary file goes.
    std::filesystem::create_directory(dir / "LEVEL1.DAT");
    WriteFile(dir / "LEVEL1.DAT/keep", "x");
    EXPECT_NE(SaveFileSafely(dir / "LEVEL1.DAT", "data", 4), 0);
    EXPECT_EQ(ReadFile(dir / "LEVEL1.DAT/keep"), "x");
    // The one entry is the directory LEVEL1.DAT itself, so a leftover temporary file would make
    // this 2.
    EXPECT_EQ(EntryCount(dir.path), 1u);
}

// A full disk, made with the file size limit: the write fails part way.
TEST_F(SaveFileSafelyTest, FullDiskKeepsTheOldFile) {
    WriteFile(dir / "KELDORAN.HSC", "old high scores");
    std::string big(4096, 'n');
    rlimit saved;
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    // The limit is below the 4096 bytes to be written, so the file can grow to 1024 bytes before
    // writing fails with EFBIG. Only the soft limit is lowered, which lets the process raise it
    // again afterwards.
    small.rlim_cur = 1024;
    // By default SIGXFSZ ends the process; with the signal ignored, the write reports an error
    // instead.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &small);
    int result = SaveFileSafely(dir / "KELDORAN.HSC", big.data(), big.size());
    // The limit holds for the whole process, so it is lifted before the checks, which may write
    // output of their own.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(result, EFBIG);
    EXPECT_EQ(ReadFile(dir / "KELDORAN.HSC"), "old high scores");
    EXPECT_EQ(EntryCount(dir.path), 1u);
}

TEST_F(SaveFileSafelyTest, AFileTheModeForbidsIsNotReplaced) {
    WriteFile(dir / "level1.dat", "the player's levels");
    // A rename needs write permission on the folder, not on the file it replaces, so the rename
    // alone would not stop this save. EACCES shows that the file's own mode is respected.
    chmod((dir / "level1.dat").c_str(), 0444);
    EXPECT_EQ(SaveFileSafely(dir / "LEVEL1.DAT", "new", 3), EACCES);
    EXPECT_EQ(ReadFile(dir / "level1.dat"), "the player's levels");
    struct stat info;
    ASSERT_EQ(stat((dir / "level1.dat").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0444u);
    EXPECT_EQ(EntryCount(dir.path), 1u);
}

// A shared install keeps its scores elsewhere through a link in a folder that
// takes no new files.
TEST_F(SaveFileSafelyTest, ASymbolicLinkStaysALinkAndItsTargetIsReplaced) {
    std::filesystem::create_directories(dir / "shared/scores");
    std::filesystem::create_directory(dir / "game");
    WriteFile(dir / "shared/scores/KELDORAN.HSC", "old");
    // Each relative target is resolved from the folder holding the link: game/KELDORAN.HSC leads
    // to shared/link, and that leads to shared/scores/KELDORAN.HSC.
    std::filesystem::create_symlink("../shared/link", dir / "game/KELDORAN.HSC");
    std::filesystem::create_symlink("scores/KELDORAN.HSC", dir / "shared/link");
    // With no new entries possible here, the save can succeed only by working where the links end,
    // in shared/scores.
    chmod((dir / "game").c_str(), 0555);
    EXPECT_EQ(SaveFileSafely(dir / "game/keldoran.hsc", "new", 3), 0);
    chmod((dir / "game").c_str(), 0755);
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "game/KELDORAN.HSC"));
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "shared/link"));
    EXPECT_EQ(ReadFile(dir / "shared/scores/KELDORAN.HSC"), "new");
    EXPECT_EQ(EntryCount(dir / "shared/scores"), 1u);
    EXPECT_EQ(EntryCount(dir / "game"), 1u);

    // The link names itself, so following it never reaches a file.
    std::filesystem::create_symlink("loop", dir / "loop");
    EXPECT_EQ(SaveFileSafely(dir / "loop", "x", 1), ELOOP);
}

TEST_F(SaveFileSafelyTest, InAFolderThatTakesNoNewFileAWritableFileIsOverwrittenInPlace) {
    // The old text is longer than the new on purpose: an overwrite that did not cut the file to
    // length would leave "newger old contents".
    WriteFile(dir / "KELDORAN.CFG", "longer old contents");
    struct stat before, after;
    ASSERT_EQ(stat((dir / "KELDORAN.CFG").c_str(), &before), 0);
    // Root is not held back by this mode, so the EACCES expected for the missing file needs an
    // ordinary user.
    chmod(dir.path.c_str(), 0555);
    int result = SaveFileSafely(dir / "KELDORAN.CFG", "new", 3);
    int missing = SaveFileSafely(dir / "NEW.CFG", "new", 3);
    // Write permission returns before the first ASSERT, which could otherwise leave the test early
    // with the folder still locked.
    chmod(dir.path.c_str(), 0755);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(ReadFile(dir / "KELDORAN.CFG"), "new");
    ASSERT_EQ(stat((dir / "KELDORAN.CFG").c_str(), &after), 0);
    // The same inode number means the file was written in place; a renamed temporary file would
    // have brought its own.
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(missing, EACCES);
    EXPECT_EQ(EntryCount(dir.path), 1u);
}

TEST_F(SaveFileSafelyTest, LeftoversOfKilledSavesOfTheSameFileAreRemoved) {
    WriteFile(dir / "KELDORAN.HSC", "old");
    const std::string stale = dir / ".KELDORAN.HSC.keldoran-save-a1B2c3";
    const std::string another = dir / ".LEVEL1.DAT.keldoran-save-a1B2c3";
    // Three leftovers, one difference each: the first belongs to this file and is unlocked, the
    // second belongs to another file, and the third is locked. Only the first may go.
    const std::string busy = dir / ".KELDORAN.HSC.keldoran-save-x9Y8z7";
    for (const std::string& name : {stale, another, busy}) WriteFile(name, "partial");
    // An flock lock belongs to the open file description, so a separate open of this file
    // conflicts with it even within the same process. The descriptor must stay open until the save
    // returns, since closing it releases the lock.
    int busyFd = open(busy.c_str(), O_RDONLY);  // a save in progress holds its lock
    ASSERT_EQ(flock(busyFd, LOCK_EX), 0);
    EXPECT_EQ(SaveFileSafely(dir / "KELDORAN.HSC", "new", 3), 0);
    close(busyFd);
    EXPECT_FALSE(std::filesystem::exists(stale));
    EXPECT_TRUE(std::filesystem::exists(another));
    EXPECT_TRUE(std::filesystem::exists(busy));
    EXPECT_EQ(ReadFile(dir / "KELDORAN.HSC"), "new");
}

}  // namespace

// DOS-style name matching and safe writes.
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

#include "platform/files.h"
#include "platform/headless/headless.h"
#include "temp_dir.h"

namespace {

size_t EntryCount(const std::string& directory) {
    size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(directory)) count += entry.exists();
    return count;
}

TEST(ResolveFileName, MatchesWithoutRegardToCase) {
    TempDir dir;
    for (const char* name : {"KELDORAN.HSC", "level1.dat", "Mixed.Txt", "a.txt", "A.TXT"}) WriteFile(dir / name, "x");
    std::filesystem::create_directory(dir / "Sub");
    WriteFile(dir / "Sub/Inner.AFS", "x");
    const struct {
        const char* asked;
        const char* found;
    } cases[] = {
        {"KELDORAN.HSC", "KELDORAN.HSC"}, {"keldoran.hsc", "KELDORAN.HSC"}, {"LEVEL1.DAT", "level1.dat"},
        {"mixed.txt", "Mixed.Txt"},       {"missing.txt", "missing.txt"},   {"a.txt", "a.txt"},
        {"A.TXT", "A.TXT"},               {"a.TXT", "A.TXT"},               {"Sub/inner.afs", "Sub/Inner.AFS"},
        {"sub/inner.afs", "sub/inner.afs"},  // only the last part of a name is matched
    };
    for (const auto& c : cases) EXPECT_EQ(ResolveFileName(dir / c.asked), dir / c.found) << c.asked;
    EXPECT_EQ(ResolveFileName(""), "");
}

class SaveFileSafelyTest : public ::testing::Test {
protected:
    void SetUp() override { HeadlessReset(); }
    TempDir dir;
};

TEST_F(SaveFileSafelyTest, ReplacesTheFileOfAnyCaseAndTraces) {
    WriteFile(dir / "keldoran.hsc", "old contents");
    chmod((dir / "keldoran.hsc").c_str(), 0640);
    std::string name = dir / "KELDORAN.HSC";
    ASSERT_EQ(SaveFileSafely(name, "new", 3), 0);
    EXPECT_EQ(ReadFile(dir / "keldoran.hsc"), "new");
    EXPECT_EQ(EntryCount(dir.path), 1u);  // no second file, no temporary left
    struct stat info;
    ASSERT_EQ(stat((dir / "keldoran.hsc").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    ASSERT_FALSE(HeadlessTraceLines().empty());
    EXPECT_EQ(HeadlessTraceLines().back(), "0.000 write file=" + name + " bytes=3");

    ASSERT_EQ(SaveFileSafely(dir / "NEW.CFG", "", 0), 0);
    EXPECT_EQ(ReadFile(dir / "NEW.CFG"), "");
}

TEST_F(SaveFileSafelyTest, FailureReportsTheErrorAndKeepsTheOldFile) {
    EXPECT_EQ(SaveFileSafely(dir / "no-such-dir/KELDORAN.CFG", "x", 1), ENOENT);
    EXPECT_EQ(HeadlessTraceLines().back(), "0.000 write file=" + (dir / "no-such-dir/KELDORAN.CFG") + " error=2");

    // A directory in the way: the rename fails, the temporary file goes.
    std::filesystem::create_directory(dir / "LEVEL1.DAT");
    WriteFile(dir / "LEVEL1.DAT/keep", "x");
    EXPECT_NE(SaveFileSafely(dir / "LEVEL1.DAT", "data", 4), 0);
    EXPECT_EQ(ReadFile(dir / "LEVEL1.DAT/keep"), "x");
    EXPECT_EQ(EntryCount(dir.path), 1u);
}

// A full disk, made with the file size limit: the write fails part way.
TEST_F(SaveFileSafelyTest, FullDiskKeepsTheOldFile) {
    WriteFile(dir / "KELDORAN.HSC", "old high scores");
    std::string big(4096, 'n');
    rlimit saved;
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    small.rlim_cur = 1024;
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &small);
    int result = SaveFileSafely(dir / "KELDORAN.HSC", big.data(), big.size());
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(result, EFBIG);
    EXPECT_EQ(ReadFile(dir / "KELDORAN.HSC"), "old high scores");
    EXPECT_EQ(EntryCount(dir.path), 1u);
}

}  // namespace

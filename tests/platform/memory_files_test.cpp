// Files served from memory: read exactly as the same bytes on the disk would
// be, matched without regard to case, and saved without touching the disk.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "platform/files.h"
#include "config/config.h"
#include "temp_dir.h"

namespace {

class MemoryFilesTest : public ::testing::Test {
  protected:
    void SetUp() override { ServeMemoryFiles(&files); }
    void TearDown() override { ServeMemoryFiles(nullptr); }
    MemoryFiles files;
    TempDir dir;
};

// What a run of seeks and reads gives: each step's result and the bytes read.
std::string Replay(std::FILE* file) {
    struct Step {
        long offset;
        int whence;
        size_t read;
    };
    const Step steps[] = {
        {0, SEEK_SET, 4},  {2, SEEK_CUR, 100}, {-3, SEEK_END, 2}, {20, SEEK_SET, 1},
        {-1, SEEK_SET, 1}, {-30, SEEK_CUR, 1}, {5, SEEK_END, 1},  {10, SEEK_SET, 0},
    };
    std::string outcome;
    for (const Step& step : steps) {
        int seek = std::fseek(file, step.offset, step.whence);
        char buffer[128] = {};
        size_t got = std::fread(buffer, 1, step.read, file);
        outcome += std::to_string(seek) + " " + std::to_string(std::ftell(file)) + " " + std::string(buffer, got) + "|";
    }
    std::fclose(file);
    return outcome;
}

TEST_F(MemoryFilesTest, ReadsAsTheSameBytesOnTheDiskRead) {
    const std::string bytes = "0123456789abc";
    files["DATA.BIN"].assign(bytes.begin(), bytes.end());
    std::FILE* memory = OpenFileForReading("data.bin");
    ASSERT_NE(memory, nullptr);
    ServeMemoryFiles(nullptr);
    WriteFile(dir / "DATA.BIN", bytes);
    std::FILE* disk = OpenFileForReading(dir / "data.bin");
    ASSERT_NE(disk, nullptr);
    EXPECT_EQ(Replay(memory), Replay(disk));
}

TEST_F(MemoryFilesTest, LeavesTheDiskAlone) {
    WriteFile(dir / "ON.DISK", "x");
    errno = 0;
    EXPECT_EQ(OpenFileForReading(dir / "ON.DISK"), nullptr);
    EXPECT_EQ(errno, ENOENT);

    files["KELDORAN.CFG"] = {1, 2, 3};
    const uint8_t saved[] = {7, 8};
    ASSERT_EQ(SaveFileSafely("keldoran.cfg", saved, sizeof saved), 0);
    ASSERT_EQ(SaveFileSafely(dir / "NEW.DAT", saved, 1), 0);
    EXPECT_EQ(files.size(), 2u);  // the save under another case replaced the file
    EXPECT_EQ(files["KELDORAN.CFG"], (std::vector<uint8_t>{7, 8}));
    EXPECT_EQ(files[dir / "new.dat"], (std::vector<uint8_t>{7}));
    EXPECT_FALSE(std::filesystem::exists(dir / "NEW.DAT"));
    // Names are matched against the served files as the set spells them, not the folder's.
    EXPECT_EQ(ResolveFileName(dir / "on.disk"), dir / "on.disk");
    EXPECT_EQ(ResolveFileName("keldoran.cfg"), "KELDORAN.CFG");
}

TEST_F(MemoryFilesTest, LoadersReadThroughThem) {
    files[ConfigFileName] = {4, 0x40, 0x02, 7, 3, 0x44, 0xAC, 2, 0};
    SoundConfig config = DefaultSoundConfig();
    ASSERT_EQ(ReadSoundConfig("keldoran.cfg", config), ConfigReadResult::Ok);
    EXPECT_EQ(config.CardType, 4);
    EXPECT_EQ(config.IoAddress, 0x240);
    EXPECT_EQ(config.MixingRate, 44100);
    files.erase(ConfigFileName);
    EXPECT_EQ(ReadSoundConfig(ConfigFileName, config), ConfigReadResult::NotOpenable);
}

}  // namespace

// Level files: slots, short and missing files, the time byte, safe rewrites
// and names matched without regard to case.
#include <gtest/gtest.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <vector>
#include <unistd.h>
#include "gameplay/level.h"
#include "../support/at_once.h"
#include "../support/runner.h"

namespace {

// Runs each test inside its temporary folder, as the game runs in its own.
class LevelFileTest : public GameFolderTest {
  protected:
    // The tests name files without a folder, so the working directory must be the temporary
    // folder. The grid and the time are globals and are reset here, so no test sees what the one
    // before left.
    void SetUp() override {
        GameFolderTest::SetUp();
        previous = std::filesystem::current_path();
        std::filesystem::current_path(folder);
        FillGrid(0);
        TimeLimit = 0;
    }
    // The working directory goes back before the base class tears down, so the process no longer
    // stands in the temporary folder by then.
    void TearDown() override {
        std::filesystem::current_path(previous);
        GameFolderTest::TearDown();
    }
    // Neighbouring columns differ by 1 and rows by 7, so cells read from a shifted offset do not
    // match. The remainder keeps each value within one byte: base 100 gives 108 at (1, 1).
    static void FillGrid(int base) {
        for (int row = 1; row <= GridRows; ++row)
            for (int column = 1; column <= GridColumns; ++column)
                Cell(column, row) = int16_t((base + row * 7 + column) % 256);
    }
    static bool GridIs(int base) {
        for (int row = 1; row <= GridRows; ++row)
            for (int column = 1; column <= GridColumns; ++column)
                if (Cell(column, row) != (base + row * 7 + column) % 256) return false;
        return true;
    }
    // A file of slots 1..count, slot n filled with FillGrid(n) and time n.
    void WriteSlots(const std::string& name, int count) {
        std::vector<uint8_t> bytes;
        for (int n = 1; n <= count; ++n) {
            // Pads the slot before with filler up to the next slot's start: after slot 1 the size
            // goes from 881 to 1000. The last slot gets no padding, so three slots make 2881
            // bytes.
            bytes.resize(size_t(n - 1) * LevelSlotBytes, 0xEE);
            for (int row = 1; row <= GridRows; ++row)
                for (int column = 1; column <= GridColumns; ++column)
                    bytes.push_back(uint8_t((n + row * 7 + column) % 256));
            bytes.push_back(uint8_t(n));
        }
        WriteBytes(name, bytes);
    }
    std::filesystem::path previous;
};

TEST_F(LevelFileTest, ReadsExactlyTheSlotsTheFileHolds) {
    WriteSlots("level1.dat", 3);
    struct Case {
        int slot;
        bool fails;
    };
    // ReadLevelFile returns true on failure. With 2881 bytes in the file slot 4 would start at
    // 3000, past the end; 0, 34 and -1 lie outside the slots 1 to 33. Slot 2 after slot 3 shows
    // that the order of reading does not matter.
    for (Case c : {Case{1, false}, Case{3, false}, Case{2, false}, Case{4, true}, Case{0, true}, Case{34, true},
                   Case{-1, true}}) {
        // Pattern 100 and time 77 belong to none of the three slots, so a failed read that touched
        // either would show.
        FillGrid(100);
        TimeLimit = 77;
        EXPECT_EQ(ReadLevelFile("level1.dat", c.slot), c.fails) << "slot " << c.slot;
        if (c.fails) {
            EXPECT_TRUE(GridIs(100)) << "slot " << c.slot;
            EXPECT_EQ(TimeLimit, 77) << "slot " << c.slot;
        } else {
            EXPECT_TRUE(GridIs(c.slot)) << "slot " << c.slot;
            EXPECT_EQ(TimeLimit, c.slot);
        }
    }
}

TEST_F(LevelFileTest, MissingFileFails) {
    FillGrid(5);
    EXPECT_TRUE(ReadLevelFile("level9.dat", 1));
    EXPECT_TRUE(GridIs(5));
}

TEST_F(LevelFileTest, ShortSlotKeepsTheCellsReadAndAFileEndingAfterTheCellsKeepsTheTime) {
    WriteSlots("level1.dat", 1);
    std::vector<uint8_t> bytes = ReadBytes("level1.dat");
    // 500 bytes: the first 12 rows and a half are read, then the read fails.
    WriteBytes("short.dat", {bytes.begin(), bytes.begin() + 500});
    FillGrid(100);
    EXPECT_TRUE(ReadLevelFile("short.dat", 1));
    // Cells are stored row by row, 40 to a row: (13 - 1) * 40 + (20 - 1) = 499. The file's value
    // here is 112, while the next cell keeps the 212 of FillGrid(100).
    EXPECT_EQ(Cell(20, 13), (1 + 13 * 7 + 20) % 256);    // byte 499
    EXPECT_EQ(Cell(21, 13), (100 + 13 * 7 + 21) % 256);  // byte 500, not read

    WriteBytes("cells.dat", {bytes.begin(), bytes.begin() + LevelCellBytes});
    TimeLimit = 77;
    // A missing time byte is no failure: all 880 cells arrive, and TimeLimit stays as it was.
    EXPECT_FALSE(ReadLevelFile("cells.dat", 1));
    EXPECT_TRUE(GridIs(1));
    EXPECT_EQ(TimeLimit, 77);
}

TEST_F(LevelFileTest, WritingASlotChangesOnlyItsBytes) {
    struct Case {
        int slotsBefore, slot;
        size_t sizeAfter;
    };
    // A file grows only as far as the written slot's time byte: slot 3 ends at 2 * 1000 + 881 =
    // 2881. Writing slot 1 or 3 of a five-slot file leaves its 4881 bytes.
    for (Case c : {Case{0, 1, 881}, Case{1, 3, 2881}, Case{5, 1, 4881}, Case{5, 3, 4881}, Case{0, 33, 32881}}) {
        std::filesystem::remove("level2.dat");
        if (c.slotsBefore) WriteSlots("level2.dat", c.slotsBefore);
        std::vector<uint8_t> before = ReadBytes("level2.dat");
        FillGrid(50);
        TimeLimit = 123;
        WriteLevelFile("level2.dat", c.slot);
        std::vector<uint8_t> after = ReadBytes("level2.dat");
        ASSERT_EQ(after.size(), c.sizeAfter) << c.slotsBefore << " slots, writing " << c.slot;
        size_t start = size_t(c.slot - 1) * LevelSlotBytes;
        for (size_t i = 0; i < before.size(); ++i) {
            // Skips the 880 cells and, through the <=, the time byte after them. The filler
            // between slots is compared too, so a write must not touch it.
            if (i >= start && i <= start + LevelCellBytes) continue;
            ASSERT_EQ(after[i], before[i]) << "byte " << i;
        }
        // Wipes the grid, so that pattern 50 can only come back from the file.
        FillGrid(0);
        EXPECT_FALSE(ReadLevelFile("level2.dat", c.slot));
        EXPECT_TRUE(GridIs(50));
        EXPECT_EQ(TimeLimit, 123);
    }
    // The gap left below slot 3 of a one-slot file reads, whatever it holds.
    WriteSlots("level3.dat", 1);
    WriteLevelFile("level3.dat", 3);
    EXPECT_FALSE(ReadLevelFile("level3.dat", 2));
}

TEST_F(LevelFileTest, StoresOneByteACellAndTheLowByteOfTheTime) {
    struct Case {
        int16_t time, readBack;
    };
    // Only the low byte of the time is stored: 300 - 256 = 44, and 256 comes back as 0.
    for (Case c : {Case{200, 200}, Case{300, 44}, Case{1, 1}, Case{256, 0}}) {
        FillGrid(0);
        Cell(1, 1) = 120;
        Cell(40, 22) = 255;
        TimeLimit = c.time;
        WriteLevelFile("level1.dat", 1);
        // No stored byte reads back as -1, so the time checked below must come from the file.
        TimeLimit = -1;
        Cell(1, 1) = Cell(40, 22) = 0;
        ASSERT_FALSE(ReadLevelFile("level1.dat", 1));
        EXPECT_EQ(TimeLimit, c.readBack) << "time " << c.time;
        EXPECT_EQ(Cell(1, 1), 120);
        // The byte is read as unsigned: 255 must not turn into -1 in the 16-bit cell. (1, 1) and
        // (40, 22) are the first and last cells stored.
        EXPECT_EQ(Cell(40, 22), 255);
    }
}

TEST_F(LevelFileTest, RefusesSlotsOutsideTheAddressableRange) {
    // A refused slot must not even create an empty file, and one left by an earlier round would
    // fail the later ones as well.
    for (int slot : {0, 34, -5, 1000}) {
        WriteLevelFile("LEVEL4.DAT", slot);
        EXPECT_FALSE(FileExists("LEVEL4.DAT")) << "slot " << slot;
    }
}

TEST_F(LevelFileTest, NamesMatchWithoutRegardToCase) {
    FillGrid(30);
    TimeLimit = 60;
    WriteLevelFile("LEVEL3.DAT", 2);
    FillGrid(0);
    EXPECT_FALSE(ReadLevelFile("level3.dat", 2));
    EXPECT_TRUE(GridIs(30));

    // Written again under the other spelling: still the one file.
    FillGrid(31);
    WriteLevelFile("level3.dat", 1);
    // Counts the entries of the working directory, which is the test's own folder, so a second
    // file under the other spelling would make it 2.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), std::filesystem::directory_iterator()), 1);
    // Slot 2 ends at 1000 + 881 bytes; rewriting slot 1 must not cut it off.
    EXPECT_EQ(ReadBytes("LEVEL3.DAT").size(), 1881u);
    EXPECT_FALSE(ReadLevelFile("Level3.Dat", 1));
    EXPECT_TRUE(GridIs(31));
}

// Needs a file system that tells the two spellings apart. Reading and writing must then settle on
// the same one of the two files, whichever name is asked for.
TEST_F(LevelFileTest, TheEditorWritesTheFileTheGameReadsWhenBothSpellingsExist) {
    WriteBytes("level8.dat", std::vector<uint8_t>(1881, 1));
    WriteBytes("LEVEL8.DAT", std::vector<uint8_t>(1881, 2));
    FillGrid(30);
    WriteLevelFile("LEVEL8.DAT", 1);
    FillGrid(0);
    EXPECT_FALSE(ReadLevelFile("level8.dat", 1));
    EXPECT_TRUE(GridIs(30));
}

TEST_F(LevelFileTest, AWriteThatFailsReturnsTheErrorNumber) {
    // The result is an errno value, 0 for success, unlike the true on failure of ReadLevelFile.
    EXPECT_EQ(WriteLevelFile("no-such-folder/LEVEL1.DAT", 1), ENOENT);
    WriteBytes("level1.dat", std::vector<uint8_t>(1000, 0));
    // Without write permission the save must fail on the existing lower-case file. The 1000 zero
    // bytes compared afterwards show that the failed save changed nothing.
    chmod("level1.dat", 0444);
    EXPECT_EQ(WriteLevelFile("LEVEL1.DAT", 1), EACCES);
    EXPECT_EQ(ReadBytes("level1.dat"), std::vector<uint8_t>(1000, 0));
}

// Two editors saving different levels of one episode at the same moment,
// round after round: each save keeps the other's level.
TEST_F(LevelFileTest, TwoEditorsSavingOneEpisodeAtOnceKeepBothLevels) {
    constexpr int Rounds = 25;
    for (int round = 1; round <= Rounds; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(RunAtOnce(2, [round](int editor) {
            // Each round and editor has its own pattern, from 10 and 11 up to 250 and 251, so a
            // level left from an earlier round cannot pass for a new one.
            FillGrid(10 * round + editor);
            TimeLimit = int16_t(round);
            // _exit ends the process at once with status 1, without running exit handlers.
            if (WriteLevelFile("LEVEL1.DAT", editor + 1) != 0) _exit(1);
        }));
        for (int editor = 0; editor < 2; ++editor) {
            EXPECT_FALSE(ReadLevelFile("LEVEL1.DAT", editor + 1));
            EXPECT_TRUE(GridIs(10 * round + editor)) << "level " << editor + 1;
        }
    }
}

}  // namespace

// The editor in the whole game, through keldoran-headless: from the menu,
// edit, save or load a slot, quit, and check the level files.
#include <gtest/gtest.h>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <string>
#include <vector>
#include "../support/runner.h"

namespace {

// Reaches the editor from the start of the game: past the logo, then E in the
// menu.
const char* const ToEditor =
    "wait 1\n"
    "key Esc\n"
    "wait 4\n"
    "key e\n"
    "wait 3\n";

// Quits the editor with Y, then the game from the menu.
const char* const QuitAll =
    "wait 0.5\n"
    "click 600 190\n"
    "wait 0.5\n"
    "key y\n"
    "wait 4\n"
    "key x\n";

// Cells placed by PlaceCells, as offsets in the slot and the codes they hold.
struct PlacedCell {
    size_t offset;
    uint8_t code;
};
const PlacedCell Placed[] = {
    {40 * 2 + 1, 1},     // player 1 facing up in cell (2, 3)
    {40 * 12 + 12, 10},  // player 3 facing right in cell (13, 13)
    {879, 40},           // set 2, item 10 in cell (40, 22)
    {0, 97},             // gem place in cell (1, 1)
    {1, 0},              // painted, then cleared with the right button
};

// Screen pixels as driver coordinates (x doubled), a click every 0.3 s.
const char* const PlaceCells =
    "click 24 20\nwait 0.2\n"
    "click 346 190\nwait 0.2\n"
    "click 398 190\nwait 0.2\n"
    "click 200 100\nwait 0.2\n"
    "click 198 182\nwait 0.2\n"
    "click 130 181\nwait 0.2\n"
    "click 638 175\nwait 0.2\n"
    "click 306 182\nwait 0.2\n"
    "click 0 0\nwait 0.2\n"
    "click 16 0\nwait 0.2\n"
    "click 16 0 right\nwait 0.2\n";

// Save, then the episode key and the typed level number.
std::string SaveTo(char episode, const std::string& number) {
    return "wait 0.3\nclick 560 192\nwait 0.3\nkey " + std::string(1, episode) + "\n" +
           (number.empty() ? "" : "type " + number + "\n") + "key Enter\nwait 2\n";
}

// A sample file of four bytes of silence (RIFF WAVE, 8-bit mono PCM), so that
// the trace names the sounds the editor plays.
void WriteSilentSample(const std::string& path) {
    WriteBytes(path, {'R',  'I',  'F', 'F', 40,   0,    0, 0, 'W',  'A',  'V',  'E',     // form
                      'f',  'm',  't', ' ', 16,   0,    0, 0, 1,    0,    1,    0,       // PCM, mono
                      0x40, 0x1F, 0,   0,   0x40, 0x1F, 0, 0, 1,    0,    8,    0,       // 8000 Hz, 8 bits
                      'd',  'a',  't', 'a', 4,    0,    0, 0, 0x80, 0x80, 0x80, 0x80});  // silence
}

size_t SamplesPlayed(const GameRun& run, const std::string& name) {
    const std::vector<std::string> lines = TraceLines(run, "PlaySample");
    return size_t(std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
        return line.find("voice=3 file=" + name) != std::string::npos;
    }));
}

class EditorRun : public GameFolderTest {
  protected:
    void SetUp() override {
        GameFolderTest::SetUp();
        WriteConfig(folder);
        for (const char* name : {"M10.AFS", "M11.AFS"}) WriteSilentSample(Path(name));
    }
    // The folder's entries, sorted.
    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }
};

struct SaveCase {
    const char* existing;  // level file present before the run ("" for none)
    const char* written;   // the file that must hold the level afterwards
};

TEST_F(EditorRun, SavesPlacedCellsIntoSlotTwelveOfEpisodeThree) {
    const SaveCase cases[] = {{"", "LEVEL3.DAT"}, {"level3.dat", "level3.dat"}};
    for (const SaveCase& c : cases) {
        SCOPED_TRACE(c.written);
        const std::vector<uint8_t> before(4881, 0x55);  // five slots of other levels
        if (*c.existing) WriteBytes(Path(c.existing), before);
        const GameRun run = RunGame(folder, std::string(ToEditor) + PlaceCells + SaveTo('3', "12") + QuitAll);
        EXPECT_EQ(run.exitCode, 0) << run.output;
        const std::vector<uint8_t> bytes = ReadBytes(Path(c.written));
        ASSERT_EQ(bytes.size(), 11u * 1000 + 881);
        const size_t slot = 11000;
        for (const PlacedCell& cell : Placed) EXPECT_EQ(bytes[slot + cell.offset], cell.code) << cell.offset;
        const size_t placedCount =
            std::count_if(bytes.begin() + slot, bytes.begin() + slot + 880, [](uint8_t b) { return b != 0; });
        EXPECT_EQ(placedCount, 4u);
        EXPECT_EQ(bytes[slot + 880], 60);
        if (*c.existing) {
            EXPECT_TRUE(std::equal(before.begin(), before.end(), bytes.begin()));
            EXPECT_EQ(Entries(), (std::vector<std::string>{"KELDORAN.CFG", "M10.AFS", "M11.AFS", c.written}));
        }
        EXPECT_NE(FindTrace(run, "write", "bytes=11881"), "");
        EXPECT_EQ(SamplesPlayed(run, "M11.AFS"), 6u);  // five panel buttons and Quit
        EXPECT_EQ(SamplesPlayed(run, "M10.AFS"), 0u);
        std::filesystem::remove(Path(c.written));
    }
}

TEST_F(EditorRun, RefusesSlotsOutsideOneToTwentyAndTakesLeadingZeros) {
    const GameRun run = RunGame(folder, std::string(ToEditor) + "click 24 20\n" + SaveTo('4', "0") + SaveTo('4', "21") +
                                            SaveTo('4', "300") + SaveTo('4', "") + SaveTo('4', "007") + QuitAll);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(TraceLines(run, "write").size(), 1u);
    EXPECT_EQ(SamplesPlayed(run, "M10.AFS"), 4u);
    const std::vector<uint8_t> bytes = ReadBytes(Path("LEVEL4.DAT"));
    ASSERT_EQ(bytes.size(), 6u * 1000 + 881);
    EXPECT_EQ(bytes[6000 + 81], 1);
}

// A save that fails keeps the work: the player is told what failed and why,
// a copy goes to the player's folder, and the level stays in the editor to
// be saved elsewhere.
TEST_F(EditorRun, ASaveThatFailsKeepsTheLevelAndACopyInThePlayersFolder) {
    const std::string playerData = Path("data");
    setenv("XDG_DATA_HOME", playerData.c_str(), 1);
    const struct {
        const char* name;
        int error;
        const char* shown;
    } cases[] = {{"folder in place", EISDIR, "A FOLDER HAS THE FILE NAME"},
                 {"write-protected", EACCES, "THE FILE MAY NOT BE WRITTEN"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(Path("LEVEL3.DAT"));
        std::filesystem::remove_all(Path("LEVEL4.DAT"));
        std::filesystem::remove_all(playerData);
        const std::vector<uint8_t> other(1000, 0x55);  // level 1 of the episode
        if (c.error == EISDIR) {
            std::filesystem::create_directory(Path("LEVEL3.DAT"));
        } else {
            WriteBytes(Path("LEVEL3.DAT"), other);
            chmod(Path("LEVEL3.DAT").c_str(), 0444);
        }
        const GameRun run = RunGame(folder, std::string(ToEditor) + PlaceCells + SaveTo('3', "12") +
                                                "key Enter\nwait 1\n" + SaveTo('4', "12") + QuitAll);
        EXPECT_EQ(run.exitCode, 0) << run.output;
        const std::string copy = playerData + "/keldoran/LEVEL3.DAT";
        EXPECT_NE(run.output.find("Level 12 of LEVEL3.DAT not saved: " + std::string(std::strerror(c.error)) +
                                  "; a copy is in " + copy),
                  std::string::npos)
            << run.output;
        EXPECT_NE(FindTrace(run, "DrawText", "text=LEVEL 12 NOT SAVED"), "");
        EXPECT_NE(FindTrace(run, "DrawText", std::string("text=") + c.shown), "");
        for (const std::string& saved : {copy, Path("LEVEL4.DAT")}) {
            const std::vector<uint8_t> bytes = ReadBytes(saved);
            ASSERT_EQ(bytes.size(), 11u * 1000 + 881) << saved;
            for (const PlacedCell& cell : Placed) EXPECT_EQ(bytes[11000 + cell.offset], cell.code) << saved;
        }
        // The copy is the whole episode, so that it can take the file's place.
        if (c.error == EACCES) {
            EXPECT_TRUE(std::equal(other.begin(), other.end(), ReadBytes(copy).begin()));
        }
        chmod(Path("LEVEL3.DAT").c_str(), 0644);
    }
    unsetenv("XDG_DATA_HOME");
}

TEST_F(EditorRun, LoadsASlotThatSaveWritesElsewhere) {
    std::vector<uint8_t> file(1881, 0);
    for (size_t i = 0; i < 880; ++i) file[1000 + i] = uint8_t(i % 102);
    file[1880] = 150;
    WriteBytes(Path("level6.dat"), file);
    const GameRun run = RunGame(folder, std::string(ToEditor) +
                                            "wait 0.3\nclick 560 184\nwait 0.3\nkey 6\ntype 2\nkey Enter\nwait 2\n" +
                                            SaveTo('6', "3") + QuitAll);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    const std::vector<uint8_t> bytes = ReadBytes(Path("level6.dat"));
    ASSERT_EQ(bytes.size(), 2u * 1000 + 881);
    EXPECT_TRUE(std::equal(file.begin() + 1000, file.end(), bytes.begin() + 2000));
}

// An installed copy: the game folder may not be written, so the save goes to
// the player's folder, and a later run loads the level back from there.
TEST_F(EditorRun, AnInstalledCopySavesIntoThePlayersFolderAndLoadsFromThere) {
    std::vector<uint8_t> shared(1881, 0);
    for (size_t i = 0; i < 880; ++i) shared[1000 + i] = uint8_t(i % 102);
    shared[1880] = 150;
    WriteBytes(Path("level6.dat"), shared);
    std::filesystem::create_directory(Path("player"));
    setenv("XDG_DATA_HOME", Path("player").c_str(), 1);
    setenv("XDG_CONFIG_HOME", Path("player").c_str(), 1);
    for (const char* name : {"level6.dat", "KELDORAN.CFG", "M10.AFS", "M11.AFS"}) chmod(Path(name).c_str(), 0444);
    chmod(folder.c_str(), 0555);
    const std::string load = "wait 0.3\nclick 560 184\nwait 0.3\nkey 6\ntype ";
    const GameRun first =
        RunGame(folder, std::string(ToEditor) + load + "2\nkey Enter\nwait 2\n" + SaveTo('6', "3") + QuitAll);
    const GameRun second =
        RunGame(folder, std::string(ToEditor) + load + "3\nkey Enter\nwait 2\n" + SaveTo('6', "4") + QuitAll);
    chmod(folder.c_str(), 0755);
    unsetenv("XDG_DATA_HOME");
    unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(first.exitCode, 0) << first.output;
    EXPECT_EQ(second.exitCode, 0) << second.output;
    EXPECT_EQ(ReadBytes(Path("level6.dat")), shared);
    const std::vector<uint8_t> own = ReadBytes(Path("player/keldoran/level6.dat"));
    ASSERT_EQ(own.size(), 3u * 1000 + 881);
    EXPECT_TRUE(std::equal(shared.begin(), shared.end(), own.begin()));
    for (size_t slot : {2000u, 3000u}) EXPECT_TRUE(std::equal(shared.begin() + 1000, shared.end(), own.begin() + slot));
}

}  // namespace

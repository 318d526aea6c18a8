/*
 * Checks the high-score table on its whole way: read from its file over the defaults, players
 * ranked into the first six of its ten entries, names typed, and the result written back. Keys
 * come from Typed, which the idle hook empties one key at a time while the game waits, so a name
 * has to be queued before the call that asks for it. The later tests put obstacles in the way of
 * the file: forbidden modes, a second game saving at the same time, a FIFO or a folder in its
 * place.
 */
#include "shell/high_scores.h"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <filesystem>
#include <sys/stat.h>
#include <string>
#include <vector>

#include "../support/at_once.h"
#include "../support/runner.h"
#include "gameplay/play_state.h"
#include "platform/headless/headless.h"
#include "services/game_state.h"

namespace {

// Entries count from 1. A name field holds its length in the first byte and the characters after
// it, so nothing ends the text but that length.
std::string Name(int entry) {
    const uint8_t* field = HighScoreTable.Names[entry - 1];
    return std::string(reinterpret_cast<const char*>(field + 1), field[0]);
}

std::vector<uint16_t> Scores(int first, int last) {
    return std::vector<uint16_t>(HighScoreTable.Scores + first - 1, HighScoreTable.Scores + last);
}

// The length has to fit the one byte before the text, so 255 characters are the limit. Bytes
// behind a shorter name keep what they held.
void SetEntry(int entry, const std::string& name, uint16_t score) {
    uint8_t* field = HighScoreTable.Names[entry - 1];
    field[0] = uint8_t(name.size());
    std::memcpy(field + 1, name.data(), name.size());
    HighScoreTable.Scores[entry - 1] = score;
}

// The typist: whenever the game waits with an empty keyboard queue, the next
// keystroke is typed.
std::deque<Keystroke> Typed;
void TypeWhenWaiting(uint64_t) {
    if (!Typed.empty()) {
        HeadlessPushKey(Typed.front());
        Typed.pop_front();
    }
}
void Type(const std::string& text) {
    for (char c : text) Typed.push_back({uint8_t(c), 0});
}
constexpr Keystroke Enter{13, 28}, Backspace{8, 14}, Esc{27, 1}, Left{0, 75};

class HighScoresTest : public HeadlessGameTest {
  protected:
    // Typed outlives a test, so keys that a failed one left over are dropped here.
    void SetUp() override {
        HeadlessGameTest::SetUp();
        SetDefaultHighScores();
        Typed.clear();
        HeadlessSetIdleHook(TypeWhenWaiting);
        std::memset(Players, 0, sizeof Players);
    }
};

TEST_F(HighScoresTest, ReadingReplacesAsMuchOfTheTableAsTheFileHolds) {
    std::vector<uint8_t> full(HighScoreFileBytes);
    for (size_t i = 0; i < full.size(); ++i) full[i] = uint8_t(i * 7 + 3);
    struct Case {
        const char* name;
        size_t bytes;  // 0: no file
    };
    const Case cases[] = {{"missing", 0},           {"100 bytes", 100}, {"names only", 2560},
                          {"one score byte", 2561}, {"exact", 2580},    {"longer", 2600}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.bytes != 0) {
            std::vector<uint8_t> file = full;
            // Cuts the file short or, for 2600 bytes, adds 20 that must not reach the table.
            file.resize(c.bytes, 0xEE);
            WriteBytes(Path("keldoran.hsc"), file);  // any case of the name
        }
        SetDefaultHighScores();
        uint8_t defaults[HighScoreFileBytes];
        std::memcpy(defaults, HighScoreTable.Names, HighScoreNamesBytes);
        std::memset(defaults + HighScoreNamesBytes, 0, 20);
        ReadHighScores();
        std::remove(Path("keldoran.hsc").c_str());
        size_t replaced = std::min<size_t>(c.bytes, HighScoreFileBytes);
        std::vector<uint8_t> expected(full.begin(), full.begin() + long(replaced));
        // What the file lacks stays at the defaults. With 2561 bytes only the low byte of the
        // first score is read: 2560 * 7 + 3 leaves 3 in a byte, the high byte stays 0, and the
        // score is 3.
        expected.insert(expected.end(), defaults + replaced, defaults + HighScoreFileBytes);
        // The names as the bytes of the whole table, not as one row overrun.
        const auto* names = reinterpret_cast<const uint8_t*>(HighScoreTable.Names);
        std::vector<uint8_t> actual(names, names + HighScoreNamesBytes);
        for (uint16_t score : HighScoreTable.Scores) {
            actual.push_back(uint8_t(score & 0xFF));
            actual.push_back(uint8_t(score >> 8));
        }
        EXPECT_EQ(actual, expected);
    }
}

TEST_F(HighScoresTest, UpdateRanksPlayersAndSavesTheWholeTable) {
    struct Case {
        const char* name;
        std::vector<uint16_t> table;     // entries 1..6
        std::vector<int16_t> players;    // scores of players 1..PlayerCount
        std::vector<uint16_t> scores;    // entries 1..6 afterwards
        std::vector<std::string> names;  // entries 1..6 afterwards
    };
    const std::string X = "ARDENTFOX";
    // A player has to beat a score to take its place, so an equal one stays ahead: 300 goes in
    // fourth, below T3, and the old sixth drops out. In "only above the sixth" 60 replaces 50,
    // after which the second player's 50 has nothing left to beat and he is not asked. Table
    // scores are unsigned: 65535 stays above 32767 and does not count as -1.
    const Case cases[] = {
        {"fresh table", {0, 0, 0, 0, 0, 0}, {120, 0}, {120, 0, 0, 0, 0, 0}, {"P1", X, X, X, X, X}},
        {"below an equal score",
         {500, 400, 300, 200, 100, 50},
         {300, 0},
         {500, 400, 300, 300, 200, 100},
         {"T1", "T2", "T3", "P1", "T4", "T5"}},
        {"only above the sixth",
         {500, 400, 300, 200, 100, 50},
         {60, 50},
         {500, 400, 300, 200, 100, 60},
         {"T1", "T2", "T3", "T4", "T5", "P1"}},
        {"equal players",
         {500, 400, 300, 200, 100, 50},
         {250, 250},
         {500, 400, 300, 250, 250, 200},
         {"T1", "T2", "T3", "P1", "P2", "T4"}},
        {"negative", {0, 0, 0, 0, 0, 0}, {-5, -32768}, {0, 0, 0, 0, 0, 0}, {X, X, X, X, X, X}},
        {"unsigned table score",
         {65535, 40000, 0, 0, 0, 0},
         {32767, 1},
         {65535, 40000, 32767, 1, 0, 0},
         {"T1", "T2", "P1", "P2", X, X}},
        {"four players in turn",
         {0, 0, 0, 0, 0, 0},
         {10, 20, 30, 40},
         {40, 30, 20, 10, 0, 0},
         {"P4", "P3", "P2", "P1", X, X}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::remove(Path(HighScoreFileName).c_str());  // the table in memory is the whole table
        SetDefaultHighScores();
        for (int i = 0; i < 6; ++i) {
            // A zero leaves the default entry with its name, which is why X turns up in the
            // expected names.
            if (c.table[size_t(i)] != 0) SetEntry(i + 1, "T" + std::to_string(i + 1), c.table[size_t(i)]);
        }
        // Ranking and shifting end at the sixth entry, so what drops out of it must not push into
        // these four.
        for (int i = 7; i <= 10; ++i) SetEntry(i, "KEEP" + std::to_string(i), uint16_t(1000 * i));
        PlayerCount = int16_t(c.players.size());
        for (size_t p = 0; p < c.players.size(); ++p) Players[p + 1].score = c.players[p];
        // Every player who is asked types his number; an unasked one never
        // sees his keys, and they would end up in a later name.
        for (int p = 1; p <= PlayerCount; ++p) {
            if (std::find(c.names.begin(), c.names.end(), "P" + std::to_string(p)) == c.names.end()) continue;
            Type("p" + std::to_string(p));
            Typed.push_back(Enter);
        }
        UpdateHighScores();
        // Keys left over would mean that a player in the expected names was never asked.
        EXPECT_TRUE(Typed.empty());
        EXPECT_EQ(Scores(1, 6), c.scores);
        std::vector<std::string> names;
        for (int i = 1; i <= 6; ++i) names.push_back(Name(i));
        EXPECT_EQ(names, c.names);
        EXPECT_EQ(Scores(7, 10), (std::vector<uint16_t>{7000, 8000, 9000, 10000}));
        EXPECT_EQ(Name(10), "KEEP10");

        std::vector<uint8_t> file = ReadBytes(Path(HighScoreFileName));
        ASSERT_EQ(file.size(), size_t(HighScoreFileBytes));
        EXPECT_EQ(std::memcmp(file.data(), HighScoreTable.Names, HighScoreNamesBytes), 0);
        // Entry 4 as a check of the file's layout: scores follow the 2560 bytes of names, two
        // bytes each, low byte first.
        EXPECT_EQ(file[2560 + 2 * 3] | file[2560 + 2 * 3 + 1] << 8, c.scores[3]);
    }
}

TEST_F(HighScoresTest, NameEntryTakesFifteenLettersDigitsAndSpaces) {
    struct Case {
        const char* name;
        std::vector<Keystroke> keys;  // Enter is added
        std::string stored;
    };
    auto keys = [](const std::string& text) {
        std::vector<Keystroke> typed;
        for (char c : text) typed.push_back({uint8_t(c), 0});
        return typed;
    };
    // Of sixteen letters the last is dropped. Backspace takes back one character and does nothing
    // on an empty name; keys other than letters, digits and spaces leave no mark.
    const Case cases[] = {
        {"upper-cased", keys("ab"), "AB"},
        {"sixteen letters", keys("abcdefghijklmnop"), "ABCDEFGHIJKLMNO"},
        {"enter at once", {}, ""},
        {"backspace on empty", {Backspace, {'z', 44}}, "Z"},
        {"backspace", {{'a', 30}, {'b', 48}, Backspace, {'7', 8}}, "A7"},
        {"other keys ignored", {{'-', 12}, {'!', 2}, Esc, Left, {'q', 16}, {' ', 57}, {'.', 52}, {'9', 10}}, "Q 9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetDefaultHighScores();
        Players[3].score = 777;
        Typed.assign(c.keys.begin(), c.keys.end());
        Typed.push_back(Enter);
        HeadlessPushKey({'x', 45});  // waiting before the entry starts: discarded
        // Entry 2 takes the name and the score of player 3; entry 1 must not change.
        EnterName(2, 3);
        EXPECT_EQ(Name(2), c.stored);
        EXPECT_EQ(HighScoreTable.Scores[1], 777);
        EXPECT_EQ(Name(1), "ARDENTFOX");
    }
}

TEST_F(HighScoresTest, SavedTableReadsBackUnchanged) {
    // The extremes of an entry: a name that fills its 256-byte field, the highest score, and an
    // empty name.
    SetEntry(1, std::string(255, 'W'), 65535);
    SetEntry(6, "", 1);
    SaveHighScores();
    HighScoreTableRecord saved = HighScoreTable;
    SetDefaultHighScores();
    ReadHighScores();
    EXPECT_EQ(std::memcmp(&saved, &HighScoreTable, sizeof saved), 0);
}

// The player's file is left alone when its mode forbids writing or reading;
// a table that could not be read is played on the defaults.
TEST_F(HighScoresTest, AFileThatMayNotBeWrittenOrReadIsLeftAlone) {
    std::vector<uint8_t> file(HighScoreFileBytes, 0);
    file[0] = 3;
    std::memcpy(&file[1], "BEA", 3);
    file[HighScoreNamesBytes] = 42;
    const struct {
        mode_t mode;
        const char* firstName;
    } cases[] = {{0444, "BEA"}, {0200, "ARDENTFOX"}, {0000, "ARDENTFOX"}};
    // Mode 0444 lets the table be read but not saved; 0200 and 0000 forbid reading, so the
    // defaults stay. Such modes do not hold root back, so the test needs an ordinary user.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        WriteBytes(Path(HighScoreFileName), file);
        chmod(Path(HighScoreFileName).c_str(), c.mode);
        SetDefaultHighScores();
        ReadHighScores();
        EXPECT_EQ(Name(1), c.firstName);
        SetEntry(2, "NEW", 900);
        SaveHighScores();
        // Needed before the file can be read for the comparison and rewritten by the next round.
        chmod(Path(HighScoreFileName).c_str(), 0644);
        EXPECT_EQ(ReadBytes(Path(HighScoreFileName)), file);
    }
    // Once the file is readable again, saving works as before.
    ReadHighScores();
    PlayerCount = 1;
    Players[1].score = 900;
    Type("new");
    Typed.push_back(Enter);
    UpdateHighScores();
    // 900 = 3 * 256 + 132, so the low byte of the first score turns from 42 into 132.
    EXPECT_EQ(ReadBytes(Path(HighScoreFileName))[HighScoreNamesBytes], 900 & 0xFF);
}

// Two copies of the game in one folder, both started before either game
// ends: each save keeps the other's entry, round after round.
TEST_F(HighScoresTest, TwoGamesEndingAtOnceBothKeepTheirEntries) {
    constexpr int Rounds = 25;
    for (int round = 1; round <= Rounds; ++round) {
        SCOPED_TRACE(round);
        SetDefaultHighScores();
        ReadHighScores();
        bool ended = RunAtOnce(2, [round](int game) {
            PlayerCount = 1;
            // Round 3 gives 30 and 31, both above the 20 and 21 of round 2, so each round's pair
            // takes the first two places. Both games start from the table read above, without the
            // other's entry, so a save has to take in what the file has gained since.
            Players[1].score = int16_t(10 * round + game);
            Type("g" + std::to_string(game) + "r" + std::to_string(round));
            Typed.push_back(Enter);
            UpdateHighScores();
        });
        ASSERT_TRUE(ended);
        SetDefaultHighScores();
        ReadHighScores();
        EXPECT_EQ(Name(1), "G1R" + std::to_string(round));
        EXPECT_EQ(Name(2), "G0R" + std::to_string(round));
        EXPECT_EQ(HighScoreTable.Scores[1], 10 * round);
    }
}

// A save that fails is told, and the game's entry waits for the next save.
TEST_F(HighScoresTest, AFailedSaveIsToldAndItsEntryKeptForTheNextSave) {
    WriteBytes(Path(HighScoreFileName), std::vector<uint8_t>(HighScoreFileBytes, 0));
    chmod(Path(HighScoreFileName).c_str(), 0444);
    ReadHighScores();
    PlayerCount = 1;
    Players[1].score = 300;
    Type("kept");
    Typed.push_back(Enter);
    UpdateHighScores();
    EXPECT_NE(HeadlessConsoleText().find("High scores not saved: KELDORAN.HSC: Permission denied"), std::string::npos)
        << HeadlessConsoleText();

    chmod(Path(HighScoreFileName).c_str(), 0644);
    // 200 ranks below the 300 still in memory from the failed save, so this one save has to bring
    // both into the file.
    Players[1].score = 200;
    Type("next");
    Typed.push_back(Enter);
    UpdateHighScores();
    SetDefaultHighScores();
    ReadHighScores();
    EXPECT_EQ(Name(1), "KEPT");
    EXPECT_EQ(Name(2), "NEXT");
}

// What is not a regular file is not waited on at the start, and not saved over.
TEST_F(HighScoresTest, AFifoOrFolderForTheTableIsNeitherWaitedOnNorReplaced) {
    for (bool fifo : {true, false}) {
        SCOPED_TRACE(fifo ? "fifo" : "folder");
        std::filesystem::remove_all(Path(HighScoreFileName));
        if (fifo)
            ASSERT_EQ(mkfifo(Path(HighScoreFileName).c_str(), 0644), 0);
        else
            std::filesystem::create_directory(Path(HighScoreFileName));
        SetDefaultHighScores();
        // Opening a FIFO for reading normally blocks until a writer comes, so merely returning
        // from here is part of the check.
        ReadHighScores();
        EXPECT_EQ(Name(1), "ARDENTFOX");
        SaveHighScores();
        EXPECT_EQ(std::filesystem::is_fifo(Path(HighScoreFileName)), fifo);
    }
    EXPECT_NE(HeadlessConsoleText().find("High scores not saved: KELDORAN.HSC: No such device"), std::string::npos);
}

}  // namespace

/*
 * Plays the game-over screen through with three players and keys timed on the virtual clock. The
 * idle hook PressWhenDue pushes each scheduled key once its time has come; afterwards the trace
 * gives the texts drawn, and the table and its file show the saved result.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "../support/runner.h"
#include "gameplay/play_state.h"
#include "platform/headless/headless.h"
#include "services/game_state.h"
#include "shell/high_scores.h"

namespace {

struct TimedKey {
    uint64_t at;  // virtual microseconds
    Keystroke key;
};
std::vector<TimedKey> Schedule;
size_t NextKey = 0;

void PressWhenDue(uint64_t now) {
    while (NextKey < Schedule.size() && Schedule[NextKey].at <= now) HeadlessPushKey(Schedule[NextKey++].key);
}

using GameOverTest = HeadlessGameTest;

TEST_F(GameOverTest, ShowsEveryScoreThenTakesTheNamesAndSaves) {
    SetDefaultHighScores();
    std::memset(Players, 0, sizeof Players);
    PlayerCount = 3;
    Players[1].score = 50;
    Players[2].score = -7;
    Players[3].score = 0;
    // "Press a key" is up after the sample's 35 frames and 200 ms; Z ends it
    // and is not part of the name typed after the fade.
    Schedule = {{3000000, {'z', 44}}, {5000000, {'a', 30}}, {5100000, {13, 28}}};
    // Schedule and NextKey are shared with the hook, so both are set before it is installed.
    NextKey = 0;
    HeadlessSetIdleHook(PressWhenDue);
    ShowGameOver();

    std::vector<std::string> drawn;
    for (const std::string& line : HeadlessTraceLines()) {
        size_t at = line.find(" DrawText ");
        if (at != std::string::npos) drawn.push_back(line.substr(at + 10));
    }
    const std::vector<std::string> expected = {
        "x=120 y=137 text=PLAYER 1", "x=190 y=137 text=50", "x=120 y=149 text=PLAYER 2",    "x=190 y=149 text=-7",
        "x=120 y=161 text=PLAYER 3", "x=190 y=161 text=0",  "x=127 y=189 text=Press a key",
    };
    EXPECT_EQ(drawn, expected);
    EXPECT_EQ(NextKey, Schedule.size());
    // Only player 1 is asked for a name: neither -7 nor 0 beats a score of the default table.
    EXPECT_EQ(HighScoreTable.Scores[0], 50);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(HighScoreTable.Names[0] + 1), HighScoreTable.Names[0][0]), "A");
    EXPECT_EQ(ReadBytes(Path(HighScoreFileName)).size(), size_t(HighScoreFileBytes));
}

}  // namespace

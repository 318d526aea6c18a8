// Whole games through keldoran-headless, with level files, samples, a sprite
// sheet and pictures of our own.
#include <gtest/gtest.h>
#include <cstring>
#include "../support/runner.h"
#include "game_files.h"

namespace {

class WholeGameTest : public GameFolderTest {
  protected:
    // Every test gets the settings, samples, sprite sheet and closing picture; the level files
    // differ, so each test writes its own before it runs the game.
    void SetUp() override {
        GameFolderTest::SetUp();
        WriteConfig(folder);
        WriteAllSamples(folder);
        WriteSpriteSheet(folder);
        // The 63, 0, 0 of this picture reads as 255, 0, 0 in a screenshot, by which a test below
        // recognises it.
        WritePicture(folder, "COMPLETE", 7, 63, 0, 0);
    }
};

// The intro skipped, the menu built, S, the episode, both players ready.
std::string IntoEpisode(char episode, const std::string& menuKeys = "") {
    // menuKeys are sent once the menu stands and before S starts the game. The keys q and o are
    // the fire keys that answer the ready prompts. The text ends with a line break so that a test
    // can append its own commands, and its waits add up to 11.5 seconds.
    return "wait 2\nkey Esc\nwait 6\n" + menuKeys + "key s\nwait 1\nkey " + episode +
           "\nwait 2\nkey q\nkey o\nwait 0.5\n";
}

// A gem that nobody reaches, so that the level lasts until its time is up.
LevelMap WalledLevel(uint8_t timeLimit) {
    // The gem in row 21, column 2 has walls on all eight sides. A level with no gem at all would
    // be complete after its first frame, so the gem has to be there.
    return LevelMap{{"", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "###", "#G#", "###"},
                    timeLimit};
}

// The level-end samples of a run (voice 3, "E1.AFS" .. "E5.AFS", after the first level start).
std::vector<std::string> LevelEndSamples(const GameRun& run) {
    // Samples before the first LevelStart are left out, as they don't belong to a level's end. If
    // no level started, start is 0 and every voice 3 sample whose file begins with E is kept.
    std::vector<std::string> lines = TraceLines(run, "LevelStart");
    double start = lines.empty() ? 0 : TraceSeconds(lines[0]);
    std::vector<std::string> ends;
    for (const std::string& line : TraceLines(run, "PlaySample"))
        if (TraceSeconds(line) >= start && line.find("voice=3 file=E") != std::string::npos) ends.push_back(line);
    return ends;
}

// Player 1 starts facing the only gem; player 2 further down.
const LevelMap OneGemLevel{{"", "", "", "", "....b.G", "", "", "", "", "..........h"}, 60};

// The high-score file after player 1 scored 200 and entered ACE.
std::vector<uint8_t> AceWith200() {
    // The file holds ten names of 256 bytes, each a length byte followed by its characters, and
    // then 20 bytes of scores. 10 * 256 = 2560 is where the best score begins, and 200 fits into
    // its first byte.
    std::vector<uint8_t> expected(2580, 0);
    for (int i = 0; i < 10; ++i) {
        const char* name = i == 0 ? "ACE" : "ARDENTFOX";
        expected[256 * i] = uint8_t(std::strlen(name));
        std::memcpy(&expected[256 * i + 1], name, std::strlen(name));
    }
    expected[2560] = 200;
    return expected;
}

TEST_F(WholeGameTest, FromTheMenuToTheNameEntryAndTheHighScoreFile) {
    WriteEpisode(Path("level1.dat"), {OneGemLevel});
    // Key d sends player 1 to the gem. Level 2 is not in the level file, so its start is traced
    // with loaded=0 and the episode ends there. Space leaves the closing prompt, and the name
    // typed in small letters must be stored as ACE.
    GameRun run =
        RunGame(folder, IntoEpisode('1') + "key d\nwait 15\nkey Space\nwait 2\ntype ace\nkey Enter\nwait 5\nkey x\n");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(FindTrace(run, "LevelStart", "episode=1 level=1 loaded=1"), "");
    EXPECT_NE(FindTrace(run, "PlaySample", "voice=1 file=M7.AFS"), "");
    EXPECT_NE(FindTrace(run, "LevelStart", "episode=1 level=2 loaded=0"), "");
    EXPECT_EQ(ReadBytes(Path("KELDORAN.HSC")), AceWith200());
}

TEST_F(WholeGameTest, TheTimeRunsOutWithWarningTicks) {
    WriteEpisode(Path("level1.dat"), {WalledLevel(10)});
    GameRun run = RunGame(folder, IntoEpisode('1') + "wait 20\nkey Space\nwait 3\nkey x\n");
    EXPECT_EQ(run.exitCode, 0);
    std::vector<std::string> ticks;
    for (const std::string& line : TraceLines(run, "PlaySample"))
        if (line.find("file=M9.AFS") != std::string::npos || line.find("file=M8.AFS") != std::string::npos)
            ticks.push_back(line);
    // Six M9 ticks come one second apart, and M8 sounds together with the sixth. The first tick
    // has no earlier one to be measured against, so the loop skips its interval.
    ASSERT_EQ(ticks.size(), 7u);
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_NE(ticks[i].find("voice=1 file=M9.AFS"), std::string::npos) << ticks[i];
        if (i == 0) continue;
        EXPECT_NEAR(TraceSeconds(ticks[i]) - TraceSeconds(ticks[i - 1]), 1.0, 0.001) << ticks[i];
    }
    EXPECT_NE(ticks[6].find("voice=1 file=M8.AFS"), std::string::npos);
    // The times must be equal, not just close: the last tick, M8 and the TIMES UP text belong to
    // the same moment, while the prompt for a key has to come later.
    EXPECT_EQ(TraceSeconds(ticks[6]), TraceSeconds(ticks[5]));
    std::string timesUp = FindTrace(run, "DrawText", "x=133 y=100 text=TIMES UP");
    ASSERT_NE(timesUp, "");
    EXPECT_EQ(TraceSeconds(timesUp), TraceSeconds(ticks[6]));
    std::string gameOver = FindTrace(run, "DrawText", "text=Press a key");
    ASSERT_NE(gameOver, "");
    EXPECT_GT(TraceSeconds(gameOver), TraceSeconds(timesUp));
}

TEST_F(WholeGameTest, AShortEpisodeOfLevelsWithoutGemsEndsWithTheCompletePicture) {
    WriteEpisode(Path("level4.dat"), {LevelMap{{"#"}, 60}, LevelMap{{"##"}, 60}, LevelMap{{"###"}, 60}});
    std::string script =
        IntoEpisode('4') + "wait 7\nscreenshot " + Path("complete.png") + "\nwait 10\nkey Space\nwait 3\nkey x\n";
    RunOptions options;
    // The clock at the start determines the random choices. Fixing it lets the second run be
    // compared with the first by the whole trace, times included.
    options.clock = "08:15:00.00";
    GameRun run = RunGame(folder, script, options);
    EXPECT_EQ(run.exitCode, 0);
    std::vector<std::string> levels = TraceLines(run, "LevelStart");
    // Three levels exist, yet four starts are expected: the fourth finds no level, is traced with
    // loaded=0 and leads to the closing picture.
    ASSERT_EQ(levels.size(), 4u);
    for (int level = 1; level <= 4; ++level)
        EXPECT_NE(
            levels[level - 1].find("episode=4 level=" + std::to_string(level) + " loaded=" + (level < 4 ? "1" : "0")),
            std::string::npos);
    std::vector<std::string> levelEnds = LevelEndSamples(run);
    ASSERT_EQ(levelEnds.size(), 3u);
    // Without a gem place a level is complete at the end of its first frame.
    for (int level = 2; level <= 3; ++level)
        EXPECT_LT(TraceSeconds(levelEnds[level - 1]) - TraceSeconds(levels[level - 1]), 0.1);
    EXPECT_EQ(PixelAt(ReadScreenshot(Path("complete.png")), 160, 100), (std::vector<uint8_t>{255, 0, 0}));
    EXPECT_NE(FindTrace(run, "DrawText", "text=Press a key"), "");

    // The same clock, the same random choices.
    GameRun again = RunGame(folder, script, options);
    EXPECT_EQ(again.trace, run.trace);
}

TEST_F(WholeGameTest, EscAnsweredNoGoesOnAndYesEndsTheGame) {
    // The limit of 100 seconds lies far beyond the script's answers, so a prompt for a key before
    // second 30 without TIMES UP can only come from the answer y.
    WriteEpisode(Path("level1.dat"), {WalledLevel(100)});
    std::string script = IntoEpisode('1') + "wait 1\nscreenshot " + Path("before.png") +
                         "\nkey Esc\nwait 0.5\nscreenshot " + Path("asking.png") + "\nkey n\nwait 0.5\nscreenshot " +
                         Path("after.png") + "\nwait 2\nkey Esc\nwait 0.5\nkey y\nwait 12\nkey Space\nwait 3\nkey x\n";
    GameRun run = RunGame(folder, script);
    EXPECT_EQ(run.exitCode, 0);
    std::vector<uint8_t> before = ReadScreenshot(Path("before.png")), asking = ReadScreenshot(Path("asking.png")),
                         after = ReadScreenshot(Path("after.png"));
    ASSERT_EQ(before.size(), 320u * 200 * 3);
    ASSERT_EQ(asking.size(), before.size());
    ASSERT_EQ(after.size(), before.size());
    // Only the 179 rows above the status panel are compared, three bytes to a pixel. They must be
    // the same once n has removed the question, whose banner covers (69, 95) in between.
    size_t playArea = 320 * 179 * 3;
    EXPECT_NE(PixelAt(asking, 69, 95), PixelAt(before, 69, 95));
    EXPECT_TRUE(std::equal(before.begin(), before.begin() + long(playArea), after.begin()));
    EXPECT_EQ(TraceLines(run, "LevelStart").size(), 1u);
    EXPECT_EQ(FindTrace(run, "DrawText", "TIMES UP"), "");
    std::string gameOver = FindTrace(run, "DrawText", "text=Press a key");
    ASSERT_NE(gameOver, "");
    EXPECT_LT(TraceSeconds(gameOver), 30);
}

TEST_F(WholeGameTest, F1SkipsALevelOnlyInCheatMode) {
    const std::string cheat =
        "key Ctrl+G\nkey Ctrl+U\nkey Ctrl+N\nkey Ctrl+F\nkey Ctrl+O\nkey Ctrl+X\nkey Ctrl+Y\nwait 1\n";
    struct Case {
        bool cheat;
        std::vector<std::string> levels;
    };
    // Without the cheat F1 does nothing: the 5 seconds of level 1 run out and the game ends
    // without a second level. With it the two F1 keys skip both levels, and the third start finds
    // none.
    for (const Case& c : {Case{false, {"level=1 loaded=1"}},
                          Case{true, {"level=1 loaded=1", "level=2 loaded=1", "level=3 loaded=0"}}}) {
        WriteEpisode(Path("level1.dat"), {WalledLevel(5), WalledLevel(5)});
        GameRun run = RunGame(folder, IntoEpisode('1', c.cheat ? cheat : "") +
                                          "key F1\nwait 1\nkey F1\nwait 20\nkey Space\nwait 3\nkey x\n");
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(FindTrace(run, "CheatMode", "on=1") != "", c.cheat);
        std::vector<std::string> levels = TraceLines(run, "LevelStart");
        ASSERT_EQ(levels.size(), c.levels.size()) << "cheat " << c.cheat;
        for (size_t i = 0; i < levels.size(); ++i)
            EXPECT_NE(levels[i].find(c.levels[i]), std::string::npos) << levels[i];
        // Skipped levels end without the level-end sample; without the cheat the time runs out.
        EXPECT_TRUE(LevelEndSamples(run).empty());
        EXPECT_EQ(FindTrace(run, "DrawText", "TIMES UP") != "", !c.cheat);
        EXPECT_NE(FindTrace(run, "DrawText", "text=Press a key"), "");
    }
}

// A pad button pressed and let go at once.
std::string Tap(int pad, const char* button) {
    // There is no wait between press and release, so even a tap shorter than a frame has to count
    // as a key. Callers add waits where the game needs time.
    return "pad " + std::to_string(pad) + " press " + button + "\npad " + std::to_string(pad) + " release " + button +
           "\n";
}

// The first byte of the high-score names block: the length of the best name.
std::string BestName(const std::vector<uint8_t>& table) {
    // A table shorter than one name slot gives an empty name. From 256 bytes on the read stays
    // inside, since the length byte is at most 255 and the characters start at index 1.
    return table.size() < 256 ? "" : std::string(table.begin() + 1, table.begin() + 1 + table[0]);
}

// Without a keyboard: episode 9 with the right shoulder held, the name picked
// letter by letter, the game left from the menu.
TEST_F(WholeGameTest, PadsAloneGoFromTheMenuThroughAGameAndBack) {
    WriteEpisode(Path("level9.dat"), {OneGemLevel});
    // At most 15 keystrokes wait: a player picks a letter at a player's pace.
    auto taps = [](int pad, const char* button, int times) {
        std::string s;
        for (int i = 0; i < times; ++i) s += Tap(pad, button) + "wait 0.2\n";
        return s;
    };
    // Holding the right shoulder while tapping a picks episode 9. In the name entry each tap of up
    // goes one letter further: one gives A, three give C, five give E. Right and a move on to the
    // next place, and b ends the entry. At the end the right shoulder with back leaves the game
    // from the menu.
    std::string script = "pad 1 connect Pad\npad 2 connect Pad\nwait 2\n" + Tap(1, "leftshoulder") + "wait 6\n" +
                         Tap(2, "back") + Tap(2, "back") + Tap(2, "back") + "wait 1\n" + Tap(1, "start") + "wait 1\n" +
                         "pad 1 press rightshoulder\n" + Tap(1, "a") + "pad 1 release rightshoulder\nwait 2\n" +
                         Tap(1, "a") + Tap(2, "a") + "wait 0.5\n" + Tap(1, "dpright") + "wait 15\n" + Tap(1, "b") +
                         "wait 2\n" + Tap(1, "dpup") + Tap(1, "dpright") + taps(1, "dpup", 3) + Tap(1, "a") +
                         taps(1, "dpup", 5) + Tap(1, "b") + "wait 5\nscreenshot " + Path("menu.png") +
                         "\npad 1 press rightshoulder\n" + Tap(1, "back");
    GameRun run = RunGame(folder, script);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(FindTrace(run, "LevelStart", "episode=9 level=1 loaded=1"), "");
    EXPECT_NE(FindTrace(run, "PlaySample", "voice=1 file=M7.AFS"), "");
    EXPECT_EQ(ReadBytes(Path("KELDORAN.HSC")), AceWith200());
    // The two starts are level 1 and the attempt at level 2, which shows that only one game was
    // played.
    EXPECT_EQ(TraceLines(run, "LevelStart").size(), 2u);
}

TEST_F(WholeGameTest, PadAnswersTheQuitQuestion) {
    WriteEpisode(Path("level1.dat"), {WalledLevel(100)});
    std::string script = "pad 1 connect Pad\n" + IntoEpisode('1') + Tap(1, "start") + "wait 0.5\n" + Tap(1, "x") +
                         "wait 2\n" + Tap(1, "start") + "wait 0.5\n" + Tap(1, "y") +
                         "wait 12\nkey Space\nwait 3\nkey x\n";
    GameRun run = RunGame(folder, script);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(FindTrace(run, "DrawText", "TIMES UP"), "");
    std::string gameOver = FindTrace(run, "DrawText", "text=Press a key");
    ASSERT_NE(gameOver, "");
    // The waits before x add up to 12 seconds and those before y to 14.5. A prompt after second 14
    // shows that x let the game go on, and one before second 30 that y ended it, as the level
    // itself lasts 100 seconds.
    EXPECT_GT(TraceSeconds(gameOver), 14);
    EXPECT_LT(TraceSeconds(gameOver), 30);
}

TEST_F(WholeGameTest, KeysOfPlayComeFromTheSettingsFile) {
    WriteText(Path("keldoran.ini"),
              "[player 1]\nfire = Tab\nright = Right\n[player 3]\nright = d\n[display]\nscale = 20\n");
    WriteEpisode(Path("level1.dat"), {LevelMap{{"", "", "", "", "....b.G", "", "", "", "", "..........h"}, 60}});
    std::string script =
        "wait 2\nkey Esc\nwait 6\nkey s\nwait 1\nkey 1\nwait 2\nkey q\nkey Tab\nkey o\nwait 0.5\n"
        "key Right\nwait 15\nkey Space\nwait 2\ntype ace\nkey Enter\nwait 5\nkey x\n";
    GameRun run = RunGame(folder, script);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(run.output.find("keldoran.ini line 7: scale wants a number from 0 to 8, not '20'; the default is used"),
              std::string::npos)
        << run.output;
    std::vector<uint8_t> table = ReadBytes(Path("KELDORAN.HSC"));
    // BestName copes with a short or missing table, so it may come before the size check; reading
    // byte 2560 may not.
    EXPECT_EQ(BestName(table), "ACE");
    ASSERT_EQ(table.size(), 2580u);
    EXPECT_EQ(table[2560], 200);
}

}  // namespace

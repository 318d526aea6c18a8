// A golden recording: a long game of four players (three levels, every
// weapon fired, deaths, the time running out, the name entry) recorded once
// with the script below and checked in with the digest of its replay's
// trace. Any change to what the game does changes the digest.
//
// To record it again after an intended change:
//   KELDORAN_RECORD_GOLDEN=1 build/test_gameplay --gtest_filter='GoldenGameTest.*'
// which writes the recording and the digest into tests/gameplay/golden/.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "../support/runner.h"
#include "game_files.h"
#include "platform/media/png.h"

namespace {

const std::string GoldenFolder = std::string(KELDORAN_SOURCE_DIR) + "/tests/gameplay/golden";
const std::string Recording = GoldenFolder + "/four_players.kjn";
const std::string DigestFile = GoldenFolder + "/four_players.digest";

// Player 1 walks over every weapon to the gem, firing as it goes; player 2
// shoots player 4 dead; player 3 waits. Level 2 is the same gem walk, level 3
// a gem nobody reaches, so the time runs out.
LevelMap WeaponWalk(uint8_t timeLimit) {
    return LevelMap{{"", "", "b...1....2....3....4....5....6.....G", "", "", "", "", "", "", "f..................p", "",
                     "", "", "", "j"},
                    timeLimit};
}

std::string Repeated(const std::string& lines, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += lines;
    return text;
}

// Four players, episode 1, all ready; player 2 fires 30 times, player 1
// walks and fires 13 times; then levels 2 and 3, the game-over screen and a
// name for each of the two scores.
std::string Script() {
    return "wait 2\nkey Esc\nwait 6\nkey p\nkey p\nwait 0.5\nkey s\nwait 1\nkey 1\nwait 2\n"
           "key q\nkey o\nkey Space\nkey 7\nwait 0.5\n" +
           Repeated("key o\nwait 0.15\n", 30) + "key d\nwait 0.3\n" + Repeated("key q\nwait 0.6\n", 13) +
           "wait 8\nkey d\nwait 8\nkey d\nwait 14\nkey Space\nwait 3\n"
           "type ACE\nkey Enter\nwait 2\ntype BOB\nkey Enter\nwait 4\nkey x\n";
}

std::string TraceDigest(const std::vector<std::string>& trace) {
    std::string text;
    for (const std::string& line : trace) text += line + "\n";
    char digest[32];
    std::snprintf(digest, sizeof digest, "%08x %zu", Crc32(reinterpret_cast<const uint8_t*>(text.data()), text.size()),
                  trace.size());
    return digest;
}

class GoldenGameTest : public GameFolderTest {
  protected:
    void SetUp() override {
        GameFolderTest::SetUp();
        WriteConfig(folder, 4);
        WriteAllSamples(folder);
        WriteSpriteSheet(folder);
        WritePicture(folder, "COMPLETE", 7, 63, 0, 0);
        WriteEpisode(Path("level1.dat"),
                     {WeaponWalk(60), WeaponWalk(60), LevelMap{{"", "###", "#G#", "###", "b"}, 10}});
    }
};

TEST_F(GoldenGameTest, TheReplayOfTheFourPlayerGameIsUnchanged) {
    RunOptions options;
    options.maxSeconds = 600;
    if (std::getenv("KELDORAN_RECORD_GOLDEN") != nullptr) {
        std::filesystem::create_directories(GoldenFolder);
        options.runnerArguments = {"--record", Recording};
        GameRun recorded = RunGame(folder, Script(), options);
        ASSERT_EQ(recorded.exitCode, 0) << recorded.output;
        WriteText(DigestFile, TraceDigest(recorded.trace) + "\n");
        std::filesystem::remove(Path("KELDORAN.HSC"));
    }
    // Screenshots every 5 s of the replay, kept for comparison when the trace changed.
    std::string shots;
    for (int second = 5; second <= 120; second += 5)
        shots += "wait 5\nscreenshot " + Path("shot" + std::to_string(second) + ".png") + "\n";
    options.runnerArguments = {"--replay", Recording};
    GameRun replayed = RunGame(folder, shots, options);
    EXPECT_EQ(replayed.exitCode, 0) << replayed.output;
    std::vector<uint8_t> expected = ReadBytes(DigestFile);
    std::string digest = TraceDigest(replayed.trace);
    if (std::string(expected.begin(), expected.end()) == digest + "\n") return;

    std::string kept = folder + ".golden";
    std::filesystem::remove_all(kept);
    std::filesystem::create_directories(kept);
    std::string trace;
    for (const std::string& line : replayed.trace) trace += line + "\n";
    WriteText(kept + "/trace.txt", trace);
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".png")
            std::filesystem::copy_file(entry.path(), std::filesystem::path(kept) / entry.path().filename());
    ADD_FAILURE() << "The replay of " << Recording << " differs from the recorded game: trace digest " << digest
                  << ", checked in " << std::string(expected.begin(), expected.end())
                  << "The new trace and screenshots are kept in " << kept
                  << "; if the change is intended, record again (see the top of this test's source).";
}

}  // namespace

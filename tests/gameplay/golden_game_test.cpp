// A golden recording: a long game of four players (three levels, every
// weapon fired, deaths, the time running out, the name entry) recorded once
// with GoldenScript() and checked in with the digest of its replay's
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

#include "golden_game.h"

namespace {

TEST_F(GoldenGameTest, TheReplayOfTheFourPlayerGameIsUnchanged) {
    RunOptions options;
    options.maxSeconds = 600;
    if (std::getenv("KELDORAN_RECORD_GOLDEN") != nullptr) {
        std::filesystem::create_directories(std::filesystem::path(GoldenRecording).parent_path());
        options.runnerArguments = {"--record", GoldenRecording};
        GameRun recorded = RunGame(folder, GoldenScript(), options);
        ASSERT_EQ(recorded.exitCode, 0) << recorded.output;
        WriteText(GoldenDigestFile, TraceDigest(recorded.trace) + "\n");
        std::filesystem::remove(Path("KELDORAN.HSC"));
    }
    // Screenshots every 5 s of the replay, kept for comparison when the trace changed.
    std::string shots;
    for (int second = 5; second <= 120; second += 5)
        shots += "wait 5\nscreenshot " + Path("shot" + std::to_string(second) + ".png") + "\n";
    options.runnerArguments = {"--replay", GoldenRecording};
    GameRun replayed = RunGame(folder, shots, options);
    EXPECT_EQ(replayed.exitCode, 0) << replayed.output;
    std::vector<uint8_t> expected = ReadBytes(GoldenDigestFile);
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
    ADD_FAILURE() << "The replay of " << GoldenRecording << " differs from the recorded game: trace digest " << digest
                  << ", checked in " << std::string(expected.begin(), expected.end())
                  << "The new trace and screenshots are kept in " << kept
                  << "; if the change is intended, record again (see the top of this test's source).";
}

}  // namespace

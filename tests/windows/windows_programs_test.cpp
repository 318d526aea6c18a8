// The Windows programs (make windows) under Wine do what the Linux ones do:
// the same trace, screens, saved files and sound, byte for byte. Wine comes
// from the environment (WINEPREFIX and the rest, set by make test-windows).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>

#include "../gameplay/golden_game.h"

namespace {

const std::string WindowsPrograms = KELDORAN_WINDOWS_PROGRAMS;

RunOptions UnderWine(RunOptions options) {
    options.launcher = "wine";
    options.runner = WindowsPrograms + "/keldoran-headless.exe";
    return options;
}

// Runs a shell command; its exit code.
int Shell(const std::string& command) {
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Quoted(const std::string& text) { return "'" + text + "'"; }

// The golden game's recording replays under Wine to the checked-in trace
// digest and the same final screen as on Linux.
TEST_F(GoldenGameTest, TheWindowsRunnerReplaysTheGoldenGameAsLinuxDoes) {
    RunOptions options;
    options.maxSeconds = 600;
    options.runnerArguments = {"--replay", GoldenRecording, "--final-screenshot", Path("linux.png")};
    GameRun linux = RunGame(folder, "", options);
    ASSERT_EQ(linux.exitCode, 0) << linux.output;
    std::filesystem::remove(Path("KELDORAN.HSC"));

    options.runnerArguments = {"--replay", GoldenRecording, "--final-screenshot", Path("windows.png")};
    GameRun windows = RunGame(folder, "", UnderWine(options));
    EXPECT_EQ(windows.exitCode, 0) << windows.output;
    std::vector<uint8_t> digest = ReadBytes(GoldenDigestFile);
    EXPECT_EQ(TraceDigest(windows.trace) + "\n", std::string(digest.begin(), digest.end()));
    EXPECT_EQ(ReadBytes(Path("windows.png")), ReadBytes(Path("linux.png")));
}

// A scripted game that ends in the high-score table, in a folder whose name
// has a space and letters beyond ASCII: the same trace and the same bytes of
// KELDORAN.HSC on both systems.
TEST_F(GoldenGameTest, AScriptedGameSavesTheSameHighScoresInAFolderWithAnyName) {
    std::string other = Path("Spiel Ördner é");
    std::filesystem::create_directories(other);
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.is_regular_file()) std::filesystem::copy_file(entry.path(), other / entry.path().filename());
    RunOptions options;
    options.maxSeconds = 600;
    GameRun linux = RunGame(folder, GoldenScript(), options);
    ASSERT_EQ(linux.exitCode, 0) << linux.output;
    GameRun windows = RunGame(other, GoldenScript(), UnderWine(options));
    EXPECT_EQ(windows.exitCode, 0) << windows.output;
    EXPECT_EQ(TraceDigest(windows.trace), TraceDigest(linux.trace));
    std::vector<uint8_t> scores = ReadBytes(Path("KELDORAN.HSC"));
    ASSERT_FALSE(scores.empty());
    EXPECT_EQ(ReadBytes(other + "/KELDORAN.HSC"), scores);
}

class WindowsProgramTest : public GameFolderTest {};

// afmplay renders a module and a sample to the same WAV bytes: the mixer's
// arithmetic is integer, and floating point rounds alike on both.
TEST_F(WindowsProgramTest, AfmplayRendersTheSameWav) {
    for (const char* sound : {"ST.AFM", "G1.AFS"}) {
        std::string source = std::string(KELDORAN_GAME_DIR) + "/" + sound;
        std::string arguments = " " + Quoted(source) + " --seconds 6 --wav ";
        ASSERT_EQ(Shell(Quoted(KELDORAN_AFMPLAY) + arguments + Quoted(Path("linux.wav"))), 0) << sound;
        ASSERT_EQ(Shell("wine " + Quoted(WindowsPrograms + "/afmplay.exe") + arguments + Quoted(Path("windows.wav"))),
                  0)
            << sound;
        std::vector<uint8_t> linux = ReadBytes(Path("linux.wav"));
        EXPECT_GT(linux.size(), 44u) << sound;
        EXPECT_EQ(ReadBytes(Path("windows.wav")), linux) << sound;
    }
}

}  // namespace

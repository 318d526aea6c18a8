// The shell's screens with the game's own data files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "../support/runner.h"

namespace {

class RealDataTest : public GameFolderTest {
  protected:
    void SetUp() override {
        GameFolderTest::SetUp();
        if (!FileExists(std::string(KELDORAN_GAME_DIR) + "/SPRITES.AFP")) GTEST_SKIP() << "no game data";
        for (const auto& entry : std::filesystem::directory_iterator(KELDORAN_GAME_DIR)) {
            std::string name = entry.path().filename().string();
            if (entry.is_regular_file() && name.find('.') != std::string::npos && name != "KELDORAN.HSC") {
                std::filesystem::copy_file(entry.path(), Path(name));
            }
        }
        WriteConfig(folder);
    }
};

// The largest step between neighbouring samples of one channel in the last
// millisecond before each place where the mix falls silent for 10 ms or more,
// and into the silence: a tune that stops mid-note must fade, not jump to
// zero.
std::vector<int> StepsIntoSilence(const std::vector<uint8_t>& wav, int rate) {
    std::vector<int> steps;
    if (wav.size() < 44) return steps;
    std::vector<int16_t> s((wav.size() - 44) / 2);
    for (size_t i = 0; i < s.size(); ++i) s[i] = int16_t(wav[44 + 2 * i] | wav[45 + 2 * i] << 8);
    size_t frames = s.size() / 2, silence = size_t(rate / 100), window = size_t(rate / 1000), quiet = 0;
    for (size_t f = 0; f < frames; ++f) {
        quiet = s[2 * f] == 0 && s[2 * f + 1] == 0 ? quiet + 1 : 0;
        size_t start = f + 1 - quiet;  // the first silent frame
        if (quiet != silence || start < window + 1) continue;
        int largest = 0;
        for (size_t g = start - window; g <= start; ++g)
            for (int c = 0; c < 2; ++c) largest = std::max(largest, std::abs(s[2 * g + c] - s[2 * (g - 1) + c]));
        steps.push_back(largest);
    }
    return steps;
}

TEST_F(RealDataTest, LogoMenuAboutAndInstructionsPlayTheirMusicAndQuit) {
    const std::string script =
        "wait 8.5\n"
        "key Ctrl+G\nkey Ctrl+U\nkey Ctrl+N\nkey Ctrl+F\nkey Ctrl+O\nkey Ctrl+X\nkey Ctrl+Y\n"
        "wait 4\nkey a\nwait 2\nclick 504 185\nwait 2\n"
        "key i\nwait 2\nkey Space\nwait 1\nkey Space\nwait 1\nkey Space\nwait 1\nkey Space\nwait 2\n"
        "key x\n";
    GameRun run = RunGame(folder, script);
    EXPECT_EQ(run.exitCode, 0);
    std::vector<std::string> music;
    for (const std::string& line : TraceLines(run, "PlayMusic")) music.push_back(line.substr(line.rfind('=') + 1));
    const std::vector<std::string> expected = {"ST.AFM", "MENU.AFM", "MENU.AFM", "ABOUT.AFM", "MENU.AFM", "MENU.AFM"};
    EXPECT_EQ(music, expected);
    EXPECT_NE(FindTrace(run, "PlaySample", "file=E1.AFS"), "");
    EXPECT_EQ(TraceLines(run, "print").size(), ReadBytes(Path("REGFORM.TXT")).size());
    EXPECT_FALSE(TraceLines(run, "print").empty());
}

// The intro's tune is stopped mid-note by Esc, the menu's by quitting.
TEST_F(RealDataTest, MusicThatStopsFadesOutWithoutAClick) {
    WriteConfig(folder, 1);
    RunOptions options;
    options.runnerArguments = {"--wav", Path("mix.wav")};
    GameRun run = RunGame(folder, "wait 5\nkey Esc\nwait 4\nkey x\n", options);
    EXPECT_EQ(run.exitCode, 0);
    std::vector<int> steps = StepsIntoSilence(ReadBytes(Path("mix.wav")), 16000);
    ASSERT_FALSE(steps.empty()) << "the mix never fell silent";
    for (int step : steps) EXPECT_LT(step, 32768 / 50) << "a step of " << step << " into silence";
}

}  // namespace

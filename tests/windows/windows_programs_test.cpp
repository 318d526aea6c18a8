// The Windows programs (make windows) under Wine do what the Linux ones do:
// the same trace, screens, saved files and sound, byte for byte. Wine comes
// from the environment (WINEPREFIX and the rest, set by make test-windows).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <thread>

#include "../gameplay/golden_game.h"

namespace {

const std::string WindowsPrograms = KELDORAN_WINDOWS_PROGRAMS;
// Only a guard against a program that hangs: every wait ends as soon as the
// program shows what it waits for, however loaded the machine is.
constexpr auto Patience = std::chrono::seconds(180);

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

std::string Text(const std::string& path) {
    std::vector<uint8_t> bytes = ReadBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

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
    std::string other = Path("Spiel Ördner Жук");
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

// A folder holding the game's data (the Linux build's game folder).
class WindowsProgramTest : public GameFolderTest {
  protected:
    void SetUp() override {
        GameFolderTest::SetUp();
        for (const auto& entry : std::filesystem::directory_iterator(KELDORAN_GAME_DIR))
            if (entry.is_regular_file() &&
                (entry.status().permissions() & std::filesystem::perms::owner_exec) == std::filesystem::perms::none)
                std::filesystem::copy_file(entry.path(), std::filesystem::path(folder) / entry.path().filename());
        std::filesystem::remove(Path("KELDORAN.HSC"));
    }
};

// The rows of the menu that do not move (the subtitle, the buttons, the
// pointer and the line below them), as 320 x 200 RGB triples, from a capture
// of the 640 x 480 window: each pixel is shown twice across and 2.4 times down.
bool StillPartsMatch(const std::vector<uint8_t>& window, const std::vector<uint8_t>& screen) {
    if (window.size() != 640u * 480 * 3 || screen.size() != 320u * 200 * 3) return false;
    for (int y = 49; y < 200; ++y) {
        if (y == 69) y = 105;  // the title's sprites run between these rows
        for (int x = 0; x < 320; ++x) {
            const uint8_t* shown = &window[((y * 480 + 240) / 200 * 640 + x * 2 + 1) * 3];
            if (!std::equal(shown, shown + 3, &screen[(y * 320 + x) * 3])) return false;
        }
    }
    return true;
}

// The game opens its window under Wine (on the tests' Xvfb) and shows the
// main menu as the headless runner draws it; X quits with exit code 0.
TEST_F(WindowsProgramTest, TheGameShowsTheMenuInItsWindow) {
    RunOptions options;
    options.maxSeconds = 9;  // the menu stays until then
    GameRun headless = RunGame(folder, "wait 2\nkey Esc\nwait 6\nscreenshot " + Path("menu.png") + "\n", options);
    ASSERT_EQ(headless.exitCode, 124) << headless.output;
    std::vector<uint8_t> menu = ReadScreenshot(Path("menu.png"));
    ASSERT_EQ(menu.size(), 320u * 200 * 3);

    std::string start = "cd " + Quoted(folder) + " && { SDL_AUDIODRIVER=dummy wine " +
                        Quoted(WindowsPrograms + "/keldoran.exe") +
                        " > game.log 2>&1; echo $? > game.exit; } > /dev/null 2>&1 &";
    ASSERT_EQ(Shell(start), 0);
    std::string window = Path("window.id");
    ASSERT_EQ(Shell("timeout 180 xdotool search --sync --name '^Keldoran' > " + Quoted(window)), 0)
        << "no window; the game said: " << Text(Path("game.log"));
    std::string id = std::to_string(std::atol(Text(window).c_str()));
    // Esc skips the opening; then the window is captured until the menu is there.
    Shell("xdotool windowfocus " + id);
    ASSERT_EQ(Shell("xdotool key Escape"), 0);
    bool shown = false;
    for (auto deadline = std::chrono::steady_clock::now() + Patience;
         !shown && std::chrono::steady_clock::now() < deadline;) {
        Shell("import -window " + id + " -depth 8 rgb:" + Quoted(Path("window.rgb")) + " 2> /dev/null");
        shown = StillPartsMatch(ReadBytes(Path("window.rgb")), menu);
    }
    EXPECT_TRUE(shown) << "the window never showed the menu (last capture in " << Path("window.rgb") << ")";
    ASSERT_EQ(Shell("xdotool key x"), 0);
    for (auto deadline = std::chrono::steady_clock::now() + Patience;
         !FileExists(Path("game.exit")) && std::chrono::steady_clock::now() < deadline;)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(Text(Path("game.exit")), "0\n") << Text(Path("game.log"));
}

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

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
#include <unistd.h>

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

// The golden game's recording replays under Wine to the same trace and the
// same final screen as on Linux (whose trace the golden test checks against
// its digest).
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
    ASSERT_FALSE(linux.trace.empty());
    EXPECT_EQ(windows.trace, linux.trace);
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

// Without its data the game ends at once with code 2 and says where it
// looked: through its output when that goes somewhere (here a file).
TEST_F(WindowsProgramTest, TheGameWithoutItsDataSaysWhereItLooked) {
    std::string empty = Path("empty");
    std::filesystem::create_directories(empty);
    int code =
        Shell("cd " + Quoted(empty) + " && wine " + Quoted(WindowsPrograms + "/keldoran.exe") + " > out.txt 2>&1");
    EXPECT_EQ(code, 2);
    EXPECT_NE(Text(empty + "/out.txt").find("The game's files are missing: SPRITES.AFP"), std::string::npos)
        << Text(empty + "/out.txt");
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
                        " > game.log 2>&1; echo $? > game.part; mv game.part game.exit; } > /dev/null 2>&1 &";
    ASSERT_EQ(Shell(start), 0);
    std::string window = Path("window.id");
    ASSERT_EQ(Shell("timeout 180 xdotool search --sync --name '^Keldoran' > " + Quoted(window)), 0)
        << "no window; the game said: " << Text(Path("game.log"));
    std::string id = std::to_string(std::atol(Text(window).c_str()));
    // The opening ends by itself; a key could reach the menu instead (Esc
    // there asks whether to quit). The window is captured until the menu is there.
    Shell("xdotool windowfocus " + id);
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

// A program in a terminal of its own (tmux, 80 x 25), driven with keys.
class Terminal {
  public:
    Terminal(const std::string& folder, const std::string& command) {
        static int started = 0;
        socket_ = "keldoran-windows-" + std::to_string(getpid()) + "-" + std::to_string(++started);
        Tmux("new-session -d -s run -x 80 -y 25 -c " + Quoted(folder) + " " +
             Quoted(command + "; echo \"exit code $?\"; sleep 600"));
    }
    ~Terminal() { Tmux("kill-server"); }

    // Keys, then waits until text is on the screen (or, with shown false, gone).
    bool Step(const std::string& keys, const std::string& text, bool shown = true) {
        if (!keys.empty() && Tmux("send-keys -t run " + keys) != 0) return false;
        for (auto deadline = std::chrono::steady_clock::now() + Patience;
             std::chrono::steady_clock::now() < deadline;) {
            if ((Screen().find(text) != std::string::npos) == shown) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    std::string Screen() {
        std::string text;
        FILE* pipe = popen(("tmux -L " + socket_ + " capture-pane -p -t run 2> /dev/null").c_str(), "r");
        if (pipe == nullptr) return text;
        char buffer[4096];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
        pclose(pipe);
        return text;
    }

  private:
    int Tmux(const std::string& arguments) {
        return Shell("tmux -L " + socket_ + " -f /dev/null " + arguments + " > /dev/null 2>&1");
    }
    std::string socket_;
};

// setup.exe in Wine's console saves the same KELDORAN.CFG as the Linux setup
// in a terminal for the same keys: a card, its port, IRQ and DMA.
TEST_F(WindowsProgramTest, SetupSavesTheSameConfiguration) {
    const struct {
        const char* keys;
        const char* text;
        bool shown;
    } steps[] = {
        {"", "Configure Sound", true},
        {"Enter", "Sound Configuration", true},
        {"Enter", "Gravis Ultrasound", true},
        {"Down Down Down Down Enter", "Sound card: SoundBlaster 16", true},
        {"Down Enter", "280", true},
        {"Down Down Enter", "Address: 240  IRQ:  5  DMA: 1", true},
        {"Down Enter Down Enter", "Address: 240  IRQ:  7  DMA: 1", true},
        {"Down Enter Down Enter", "Address: 240  IRQ:  7  DMA: 3", true},
        {"Escape", "Sound Configuration", false},
        {"s", "exit code 0", true},
    };
    std::vector<uint8_t> saved[2];
    const std::string programs[] = {Quoted(KELDORAN_SETUP), "wine " + Quoted(WindowsPrograms + "/setup.exe")};
    for (int run = 0; run < 2; ++run) {
        std::filesystem::remove(Path("KELDORAN.CFG"));
        Terminal terminal(folder, programs[run]);
        for (const auto& step : steps)
            ASSERT_TRUE(terminal.Step(step.keys, step.text, step.shown))
                << programs[run] << ": after " << step.keys << " waited for " << step.text << "; the screen:\n"
                << terminal.Screen();
        saved[run] = ReadBytes(Path("KELDORAN.CFG"));
    }
    EXPECT_EQ(saved[0], (std::vector<uint8_t>{0x04, 0x40, 0x02, 0x07, 0x03, 0x80, 0x3E, 0x00, 0x00}));
    EXPECT_EQ(saved[1], saved[0]);
}

}  // namespace

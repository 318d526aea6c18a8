// The real program in a real terminal: tmux runs build's setup in a
// temporary folder, the keys go in through send-keys, and the screen comes
// back through capture-pane.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <thread>
#include <unistd.h>

#include "setup_test_support.h"

namespace {

// Only a guard against a program that hangs: every wait ends as soon as the
// screen shows what it waits for, however loaded the machine is.
constexpr auto Patience = std::chrono::seconds(120);

class SetupInTmuxTest : public SetupTest {
  protected:
    void SetUp() override {
        SetupTest::SetUp();
        if (system("command -v tmux > /dev/null 2>&1") != 0) GTEST_SKIP() << "tmux is not installed";
    }

    void TearDown() override {
        if (!socket.empty()) Tmux("kill-server");
        SetupTest::TearDown();
    }

    // The program in a window of columns x rows. When it ends the shell says
    // "exit code N" and stays, so the terminal's state can be seen; it traps
    // INT and TERM to outlive the program. setup.pid holds the program's pid.
    // Every start gets a server of its own: a server that was just ended may
    // still hold its socket.
    void Start(int columns, int rows, const std::string& environment = "") {
        static int starts = 0;
        if (!socket.empty()) Tmux("kill-server");
        socket = "keldoran-setup-" + std::to_string(getpid()) + "-" + std::to_string(++starts);
        std::ofstream(folder / "run.sh") << "trap true INT TERM\n"
                                         << environment << " sh -c 'echo $$ > setup.pid; exec " << KELDORAN_SETUP
                                         << "'\n"
                                         << "echo \"exit code $?\"\n"
                                         << "sleep 600\n";
        ASSERT_TRUE(Tmux("new-session -d -s setup -x " + std::to_string(columns) + " -y " + std::to_string(rows) +
                         " -c " + folder.string() + " 'sh run.sh'"));
    }

    bool Tmux(const std::string& arguments) {
        return system(("tmux -L " + socket + " -f /dev/null " + arguments + " > /dev/null 2>&1").c_str()) == 0;
    }

    std::string Output(const std::string& arguments) {
        std::string text;
        FILE* pipe = popen(("tmux -L " + socket + " " + arguments + " 2> /dev/null").c_str(), "r");
        if (pipe == nullptr) return text;
        char buffer[4096];
        for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
        pclose(pipe);
        return text;
    }

    void Keys(const std::string& keys) { ASSERT_TRUE(Tmux("send-keys -t setup " + keys)); }
    std::string Screen() { return Output("capture-pane -p -J -S - -t setup"); }

    // Polls the screen until text is on it (or, with shown false, gone).
    void WaitFor(const std::string& text, bool shown = true) {
        auto deadline = std::chrono::steady_clock::now() + Patience;
        std::string screen;
        while (std::chrono::steady_clock::now() < deadline) {
            screen = Screen();
            if ((screen.find(text) != std::string::npos) == shown) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        FAIL() << "waited for \"" << text << "\" to be " << (shown ? "shown" : "gone") << "; the screen:\n" << screen;
    }

    // Keys, then what the screen shows once they have been taken.
    struct Step {
        const char* keys;
        const char* text;
        bool shown = true;
    };
    void Play(std::initializer_list<Step> steps) {
        for (const Step& step : steps) {
            Keys(step.keys);
            WaitFor(step.text, step.shown);
        }
    }

    void ExpectTerminalGivenBack() {
        EXPECT_EQ(Output("display-message -p -t setup '#{alternate_on} #{cursor_flag}'"), "0 1\n")
            << "alternate screen, cursor shown";
    }

    std::string socket;
};

const std::vector<uint8_t> Defaults = {0x00, 0x20, 0x02, 0x05, 0x01, 0x80, 0x3E, 0x00, 0x00};

TEST_F(SetupInTmuxTest, SaveAndExitWritesTheChosenValues) {
    Start(80, 25);
    WaitFor("Configure Sound");
    Play({{"Enter", "Sound Configuration"},
          {"Enter", "Gravis Ultrasound"},
          {"Down Down Down Down Enter", "Sound card: SoundBlaster 16"},
          {"Down Enter", "280"},
          {"Down Down Enter", "Address: 240  IRQ:  5  DMA: 1"},
          {"Down Enter Down Enter", "Address: 240  IRQ:  7  DMA: 1"},
          {"Down Enter Down Enter", "Address: 240  IRQ:  7  DMA: 3"},
          {"Escape", "Sound Configuration", false},
          {"s", "exit code 0"}});
    EXPECT_NE(Screen().find("Configuration saved."), std::string::npos);
    EXPECT_EQ(FileBytes(folder / "KELDORAN.CFG"),
              (std::vector<uint8_t>{0x04, 0x40, 0x02, 0x07, 0x03, 0x80, 0x3E, 0x00, 0x00}));
    ExpectTerminalGivenBack();
}

TEST_F(SetupInTmuxTest, EscInTheMainMenuSavesToo) {
    Start(100, 30);
    WaitFor("Sound card: None");
    WaitFor("Address: 220  IRQ:  5  DMA: 1");
    Play({{"Escape", "exit code 0"}});
    EXPECT_NE(Screen().find("Configuration saved."), std::string::npos);
    EXPECT_EQ(FileBytes(folder / "KELDORAN.CFG"), Defaults);
    ExpectTerminalGivenBack();
}

TEST_F(SetupInTmuxTest, ExitWithoutSavingLeavesTheFileAsItWas) {
    const std::vector<uint8_t> file = {0x01, 0x30, 0x02, 0x07, 0x00, 0x44, 0xAC, 0x05, 0x00};
    WriteBytes(folder / "KELDORAN.CFG", file);
    Start(80, 25);
    WaitFor("Sound card: SoundBlaster");
    Play({{"Enter", "Sound Configuration"},
          {"Enter", "Gravis Ultrasound"},
          {"Down Enter", "Sound card: SoundBlaster 2.01"},
          {"Escape", "Sound Configuration", false},
          {"x", "exit code 0"}});
    EXPECT_EQ(Screen().find("Configuration saved."), std::string::npos);
    EXPECT_EQ(FileBytes(folder / "KELDORAN.CFG"), file);
    ExpectTerminalGivenBack();
}

TEST_F(SetupInTmuxTest, ATerminalWithoutColoursMarksTheBar) {
    Start(80, 25, "TERM=vt100");
    WaitFor(">Configure Sound");
    // The menu's row spans columns 21..62: ">" first, "<" last.
    std::string screen = Screen();
    size_t start = screen.rfind('\n', screen.find(">Configure Sound")) + 1;
    std::string row = screen.substr(start, screen.find('\n', start) - start);
    EXPECT_EQ(row.find('>'), 20u) << row;
    EXPECT_EQ(row.find('<'), 61u) << row;
    Play({{"x", "exit code 0"}});
    // No screen of its own to leave: what it drew is cleared (the terminal
    // may keep it in its history).
    std::string visible = Output("capture-pane -p -t setup");
    EXPECT_EQ(visible.find("Configure Sound"), std::string::npos) << visible;
}

TEST_F(SetupInTmuxTest, ATerminalThatCannotShowTheScreenIsToldSo) {
    for (const char* term : {"dumb", "no-such-terminal"}) {
        SCOPED_TRACE(term);
        Start(80, 25, std::string("TERM=") + term);
        WaitFor("exit code 1");
        EXPECT_NE(Screen().find("cannot show its screen"), std::string::npos) << Screen();
    }
    EXPECT_FALSE(std::filesystem::exists(folder / "KELDORAN.CFG"));
}

// Each key goes in alone, then Enter must open the dialog: a key taken as Esc
// would have saved and ended the program.
TEST_F(SetupInTmuxTest, KeysWithoutAMeaningChangeNothing) {
    for (const char* term : {"screen", "linux", "xterm"}) {
        SCOPED_TRACE(term);
        Start(80, 25, std::string("TERM=") + term);
        WaitFor("Configure Sound");
        for (const char* key : {"C-Up", "S-Up", "M-Up", "C-Right", "S-F1", "M-Enter", "M-BSpace", "'M-['"}) {
            SCOPED_TRACE(key);
            Play(
                {{key, "Configure Sound"}, {"Enter", "Sound Configuration"}, {"Escape", "Sound Configuration", false}});
        }
        Play({{"x", "exit code 0"}});
        EXPECT_EQ(Screen().find("Configuration saved."), std::string::npos);
        EXPECT_FALSE(std::filesystem::exists(folder / "KELDORAN.CFG"));
    }
}

TEST_F(SetupInTmuxTest, ATooSmallTerminalIsToldSoAndNothingIsWritten) {
    Start(60, 20);
    WaitFor("exit code 1");
    EXPECT_NE(Screen().find("at least 80 x 25"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(folder / "KELDORAN.CFG"));
}

TEST_F(SetupInTmuxTest, AFailedSaveSaysWhichFileAndWhy) {
    std::filesystem::create_directory(folder / "KELDORAN.CFG");
    Start(80, 25);
    WaitFor("Configure Sound");
    Play({{"s", "exit code 1"}});
    std::string screen = Screen();
    EXPECT_NE(screen.find("could not save KELDORAN.CFG"), std::string::npos) << screen;
    EXPECT_NE(screen.find("Is a directory"), std::string::npos) << screen;
    ExpectTerminalGivenBack();
}

TEST_F(SetupInTmuxTest, CtrlCAndSigtermGiveTheTerminalBack) {
    for (int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal == SIGINT ? "Ctrl+C" : "SIGTERM");
        std::filesystem::remove(folder / "setup.pid");
        Start(80, 25);
        WaitFor("Configure Sound");
        if (signal == SIGINT) {
            Keys("C-c");
        } else {
            int pid = 0;
            std::ifstream(folder / "setup.pid") >> pid;
            ASSERT_GT(pid, 0);
            kill(pid, SIGTERM);
        }
        WaitFor("exit code " + std::to_string(128 + signal));
        EXPECT_EQ(Screen().find("Configure Sound"), std::string::npos);
        ExpectTerminalGivenBack();
        EXPECT_FALSE(std::filesystem::exists(folder / "KELDORAN.CFG"));
    }
}

}  // namespace

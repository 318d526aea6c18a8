// Whole games of network play: keldoran-headless as the host (paced to the
// wall clock, starting once the machines have joined) and as the joined
// machines, over the loopback. Every machine types a key when its own trace
// shows the screen that takes it (a joined machine's trace is the host's game
// as it replays it), so what the host takes never depends on the machines'
// timing. A machine's fixed waits are on its own clock, never for another
// machine, except where a key that must be refused is given time to come.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "../gameplay/game_files.h"
#include "../support/runner.h"
#include "platform/net/net_play.h"
#include "loopback.h"
#include "relay.h"

namespace {

// A machine's script: lines as keldoran-headless takes them; screenshots by
// file name, written into the machine's folder.
using Script = std::vector<std::string>;

Script operator+(Script first, const Script& more) {
    first.insert(first.end(), more.begin(), more.end());
    return first;
}

// The host skips the intro (Esc while the logo rises; had it come late the
// intro would only run on) and waits for the menu.
const Script ToTheMenu = {"wait 1.5", "key Esc", "wait-for MenuShown"};

// The screenshots every machine takes at the same moments of the game: in
// play, on the game-over screen and in the menu after the game.
Script Shots(int players) {
    return {"wait-for PlayerReady player=" + std::to_string(players), "wait 1", "screenshot play.png"};
}
const Script GameOverShot = {"wait-for text=Press a key", "screenshot over.png"};
const Script MenuShot = {"wait-for MenuShown", "wait 0.5", "screenshot menu.png"};

// The host picks the players, starts episode 1, presses player 1's fire key
// and those of the players no joined machine plays, quits the game (Esc, Y),
// ends the game-over screen and quits the program, each at the screen that
// takes it. Joined machine k (player k + 1) presses the fire key of player 1
// in its own key table (Q) at the ready prompt of its player.
Script HostScript(int players, int joined) {
    Script script = ToTheMenu;
    for (int more = 0; more < players - 2; ++more) script.push_back("key p");
    script =
        script + Script{"key s", "wait-for TYPE NUMBER OF EPISODE", "key 1", "wait-for ReadyPrompt player=1", "key q"};
    const char* fire[] = {"", "", "key o", "key Space", "key 7"};
    for (int player = joined + 2; player <= players; ++player)
        script = script + Script{"wait-for ReadyPrompt player=" + std::to_string(player), fire[player]};
    return script + Shots(players) + Script{"key Esc", "wait-for QuitQuestion", "key y"} + GameOverShot +
           Script{"key Space"} + MenuShot + Script{"key x"};
}
Script JoinedScript(int machine, int players) {
    return Script{"wait-for ReadyPrompt player=" + std::to_string(machine + 1), "key q"} + Shots(players) +
           GameOverShot + MenuShot;
}

class Machine {
  public:
    // prepare, when given, writes files of the machine's own into the folder.
    Machine(const std::string& folder, const Script& script, std::vector<std::string> arguments,
            const std::function<void(const std::string&)>& prepare = nullptr)
        : folder_(folder) {
        std::filesystem::create_directories(folder);
        for (const auto& entry : std::filesystem::directory_iterator(KELDORAN_GAME_DIR)) {
            std::string name = entry.path().filename().string();
            if (entry.is_regular_file() && name.find('.') != std::string::npos && name != "KELDORAN.HSC")
                std::filesystem::copy_file(entry.path(), folder + "/" + name);
        }
        WriteConfig(folder);
        if (prepare) prepare(folder);
        std::string text;
        for (const std::string& line : script)
            text += (line.rfind("screenshot ", 0) == 0 ? "screenshot " + folder + "/" + line.substr(11) : line) + "\n";
        WriteText(folder + "/script.txt", text);
        std::vector<std::string> command = {KELDORAN_HEADLESS,
                                            "--dir",
                                            folder,
                                            "--script",
                                            folder + "/script.txt",
                                            "--trace",
                                            folder + "/trace.txt",
                                            "--final-screenshot",
                                            folder + "/final.png",
                                            "--max-seconds",
                                            "90"};
        command.insert(command.end(), arguments.begin(), arguments.end());
        pid_ = fork();
        if (pid_ == 0) {
            FILE* output = std::freopen((folder + "/output.txt").c_str(), "w", stdout);
            if (output == nullptr || dup2(fileno(stdout), 2) < 0) _exit(127);
            std::vector<char*> argv;
            for (std::string& part : command) argv.push_back(part.data());
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        }
    }
    ~Machine() {
        if (pid_ > 0) Kill();
    }
    // The exit code, or -1 when it did not exit by itself.
    int Wait() {
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    void Kill() {
        kill(pid_, SIGKILL);
        Wait();
    }
    void Signal(int number) { kill(pid_, number); }
    // Waits (a guard of 60 s) until the program's output holds text.
    bool Says(const std::string& text) const { return ComesToHold("output.txt", text); }
    // The same for its trace: the game's events as they happen.
    bool Traces(const std::string& text) const { return ComesToHold("trace.txt", text); }
    std::string Output() const { return ReadFileText("output.txt"); }
    std::string ReadFileText(const std::string& name) const {
        std::vector<uint8_t> bytes = ReadBytes(folder_ + "/" + name);
        return std::string(bytes.begin(), bytes.end());
    }

  private:
    bool ComesToHold(const std::string& name, const std::string& text) const {
        for (int i = 0; i < 6000; ++i) {
            if (ReadFileText(name).find(text) != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
    std::string folder_;
    pid_t pid_ = -1;
};

std::vector<std::string> HostArguments(uint16_t port, int joined) {
    return {"--paced", "--wait-joined", std::to_string(joined), "--", "--host", std::to_string(port)};
}
std::vector<std::string> JoinArguments(uint16_t port) { return {"--", "--join", "127.0.0.1:" + std::to_string(port)}; }

class NetworkGameTest : public GameFolderTest {
  protected:
    void SetUp() override {
        GameFolderTest::SetUp();
        if (!FileExists(std::string(KELDORAN_GAME_DIR) + "/SPRITES.AFP")) GTEST_SKIP() << "no game data";
    }
    std::string Folder(const std::string& name) const { return Path(name); }

    // What every machine must end with as the host did; the host's save
    // stays the host's.
    void ExpectSameAsHost(const std::string& machine) {
        for (const char* file : {"trace.txt", "play.png", "over.png", "menu.png", "final.png"}) {
            std::vector<uint8_t> host = ReadBytes(Path("host/") + file);
            EXPECT_FALSE(host.empty()) << file;
            EXPECT_TRUE(ReadBytes(Path(machine + "/") + file) == host) << machine << " differs in " << file;
        }
        EXPECT_TRUE(FileExists(Path("host/KELDORAN.HSC")));
        EXPECT_FALSE(FileExists(Path(machine + "/KELDORAN.HSC"))) << machine << " saved the host's high scores";
    }
    // The host's game as its trace tells it.
    GameRun HostGame() {
        GameRun host;
        std::vector<uint8_t> trace = ReadBytes(Path("host/trace.txt"));
        std::string text(trace.begin(), trace.end());
        for (size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
            host.trace.push_back(text.substr(start, end - start));
        return host;
    }
    // The game went from the menu through a level to the end: with a fire
    // key of a joined player lost, its ready prompt would wait for ever.
    void ExpectTheGamePlayed() {
        GameRun host = HostGame();
        std::vector<std::string> choices;
        for (const std::string& line : TraceLines(host, "MenuChoice"))
            choices.push_back(line.substr(line.find("choice=")));
        const std::vector<std::string> expected = {"choice=1", "choice=2"};
        EXPECT_EQ(choices, expected);  // S, and after the game X
        EXPECT_NE(FindTrace(host, "LevelStart", "episode=1 level=1"), "");
        EXPECT_NE(FindTrace(host, "PlayMusic", "DEAD.AFM"), "");
        EXPECT_NE(FindTrace(host, "exit", "code=0"), "");
    }
};

TEST_F(NetworkGameTest, AHostAndThreeJoinedMachinesEndIdentical) {
    uint16_t port = FreeUdpPort();
    Machine host(Folder("host"), HostScript(4, 3), HostArguments(port, 3));
    // One after another, so that each takes the seat its keys are for.
    Machine one(Folder("one"), JoinedScript(1, 4), JoinArguments(port));
    ASSERT_TRUE(one.Says("You are player 2")) << one.Output();
    Machine two(Folder("two"), JoinedScript(2, 4), JoinArguments(port));
    ASSERT_TRUE(two.Says("You are player 3")) << two.Output();
    Machine three(Folder("three"), JoinedScript(3, 4), JoinArguments(port));
    EXPECT_EQ(host.Wait(), 0) << host.Output();
    for (Machine* joined : {&one, &two, &three}) EXPECT_EQ(joined->Wait(), 0) << joined->Output();
    EXPECT_TRUE(host.Output().find("machine 3 joined from 127.0.0.1 as player 4") != std::string::npos)
        << host.Output();
    EXPECT_TRUE(three.Output().find("You are player 4") != std::string::npos) << three.Output();
    for (const char* name : {"one", "two", "three"}) ExpectSameAsHost(name);
    ExpectTheGamePlayed();
}

// Machine two (player 3, not in this two-player game) is killed while the
// host's quit question is up, and the host answers it once its network
// timeout (10 to 15 s) has run out and it said so: the host's game and the
// other joined machine go on to the same end.
TEST_F(NetworkGameTest, AJoinedMachineKilledLeavesTheGameUntouched) {
    uint16_t port = FreeUdpPort();
    Script hostScript = HostScript(2, 2);
    auto question = std::find(hostScript.begin(), hostScript.end(), "wait-for QuitQuestion");
    hostScript.insert(question + 1,
                      {"wait-limit 120", "wait-for machine 2 (player 3) lost its connection; the game goes on"});
    Machine host(Folder("host"), hostScript, HostArguments(port, 2));
    Machine one(Folder("one"), JoinedScript(1, 2), JoinArguments(port));
    ASSERT_TRUE(one.Says("You are player 2")) << one.Output();
    Machine two(Folder("two"), {}, JoinArguments(port));
    ASSERT_TRUE(host.Traces("QuitQuestion")) << host.Output();
    two.Kill();
    EXPECT_EQ(host.Wait(), 0) << host.Output();
    EXPECT_EQ(one.Wait(), 0) << one.Output();
    ExpectSameAsHost("one");
    ExpectTheGamePlayed();
}

// The host is killed in the middle of the game: the joined machine says so
// and ends with the exit code of a failed session.
TEST_F(NetworkGameTest, AHostKilledEndsTheJoinedGameWithAMessage) {
    uint16_t port = FreeUdpPort();
    Machine host(Folder("host"), HostScript(4, 1), HostArguments(port, 1));
    Machine one(Folder("one"), JoinedScript(1, 4), JoinArguments(port));
    ASSERT_TRUE(host.Says("machine 1 joined"));
    ASSERT_TRUE(host.Traces("LevelStart"));  // in the middle of the game
    host.Kill();
    EXPECT_EQ(one.Wait(), NetPlayFailedExitCode) << one.Output();
    EXPECT_NE(one.Output().find("the host at 127.0.0.1:" + std::to_string(port) + " went away"), std::string::npos)
        << one.Output();
}

// A host that shows network notices tells on its screen (and in its trace)
// that a machine joined, and that it left when its player quit from the
// player's menu (opened, moved in and answered on the joined machine's own
// clock).
TEST_F(NetworkGameTest, TheHostShowsWhoJoinsAndLeaves) {
    uint16_t port = FreeUdpPort();
    std::vector<std::string> hostArguments = HostArguments(port, 1);
    hostArguments.insert(hostArguments.begin(), "--network-notices");
    Machine host(Folder("host"), ToTheMenu, hostArguments);
    Machine one(Folder("one"),
                {"wait-for MenuShown", "key F10", "wait 0.5", "key Up", "wait 0.5", "key Enter", "wait 0.5", "key y"},
                JoinArguments(port));
    EXPECT_TRUE(host.Traces("Notice text=Machine 1 joined from 127.0.0.1.")) << host.Output();
    EXPECT_EQ(one.Wait(), 0) << one.Output();
    EXPECT_TRUE(host.Traces("Notice text=Machine 1 left.")) << host.Output();
}

// Every datagram either way 100 ms late and 5 % of them lost, and a stranger
// sending garbage to the host's port all along: the same end on both.
TEST_F(NetworkGameTest, DelayLossAndGarbageChangeNothing) {
    uint16_t port = FreeUdpPort();
    Machine host(Folder("host"), HostScript(4, 1), HostArguments(port, 1));
    Relay relay(port, 100, 5, 5);
    ASSERT_NE(relay.Port(), 0);
    Machine one(Folder("one"), JoinedScript(1, 4), JoinArguments(relay.Port()));
    std::thread stranger([port] { SendGarbage(port, 3000, 5); });
    EXPECT_EQ(host.Wait(), 0) << host.Output();
    EXPECT_EQ(one.Wait(), 0) << one.Output();
    stranger.join();
    ExpectSameAsHost("one");
    ExpectTheGamePlayed();
}

// Three players on three machines. The host's table gives player 2 the fire
// key Y (the quit question's answer). Joined machine one (player 2) has a
// table of its own: F fires and K steers right, and Q and D (the host's keys
// of player 1) are free; machine two (player 3) has the usual table. Player 2
// starts facing the level's one gem (player 1 faces the same way on an empty
// row): it scores, by machine one's K, only if machine one's keys reach no
// other player and nobody else steers player 2 (the host presses player 2's
// up key in play). Taking the gem ends the level and the episode.
//
// A key that must be refused leaves no trace, so the machine that goes on
// after it (the host) waits a second of its paced clock for it to come; a
// refused key that came later still must not change the game.
TEST_F(NetworkGameTest, EachJoinedMachinePlaysItsOwnSeatWithItsOwnKeys) {
    uint16_t port = FreeUdpPort();
    const Script hostScript =
        ToTheMenu +
        Script{"key p", "key s", "wait-for TYPE NUMBER OF EPISODE", "key 1", "wait-for ReadyPrompt player=1",
               // Machine one's Q and F came (F, its fire, is read and passed over here).
               "wait-for ReadyPromptKey player=1", "key q"} +
        Shots(3) + Script{"key p",  // player 2's up: not the host's to press now
                          "wait 1", "key Esc", "wait-for QuitQuestion", "wait 1", "key n"} +
        GameOverShot + Script{"wait 1", "key Space"} + MenuShot + Script{"wait 2", "key x"};
    const Script oneScript =
        Script{// At player 1's prompt: neither is player 1's fire. Then its own fire.
               "wait-for ReadyPrompt player=1", "key q", "key f", "wait-for ReadyPrompt player=2", "key f"} +
        Shots(3) +
        Script{// In play player 1's key, the quit key and Y; at the question F, the
               // host's Y of player 2; after it its own right, to the gem.
               "key d", "key Esc", "key y", "wait-for QuitQuestion", "key f", "wait-for QuitAnswer", "key k"} +
        GameOverShot +
        Script{// Up would end the host's game-over screen; came late, name entry ignores it.
               "key Up", "wait-for NameEntry player=2", "type ace", "wait 1", "key Enter"} +
        MenuShot + Script{"key x"};
    const Script twoScript = Script{"wait-for ReadyPrompt player=3", "key q"} + Shots(3) + GameOverShot +
                             Script{"wait-for NameEntry player=2", "type zz"} + MenuShot + Script{"key x"};
    auto hostFiles = [](const std::string& folder) {
        WriteText(folder + "/KELDORAN.INI", "[player 2]\nfire = y\n");
        WriteEpisode(
            folder + "/level1.dat",
            {LevelMap{{"", "", "", "", "....b", "", "", "", "", "....f.G", "", "", "", "", "", "", "", "", "", "....j"},
                      15}});
    };
    auto oneFiles = [](const std::string& folder) {
        WriteText(folder + "/KELDORAN.INI", "[player 1]\nfire = f\nright = k\n");
    };
    Machine host(Folder("host"), hostScript, HostArguments(port, 2), hostFiles);
    Machine one(Folder("one"), oneScript, JoinArguments(port), oneFiles);
    ASSERT_TRUE(one.Says("You are player 2")) << one.Output();
    Machine two(Folder("two"), twoScript, JoinArguments(port));
    EXPECT_EQ(host.Wait(), 0) << host.Output();
    EXPECT_EQ(one.Wait(), 0) << one.Output();
    EXPECT_EQ(two.Wait(), 0) << two.Output();
    EXPECT_NE(two.Output().find("You are player 3"), std::string::npos) << two.Output();
    ExpectSameAsHost("one");
    ExpectSameAsHost("two");
    EXPECT_EQ(one.ReadFileText("KELDORAN.INI"), "[player 1]\nfire = f\nright = k\n");

    GameRun game = HostGame();
    // Only the host answered the quit question (machine one's F is its Y).
    std::vector<std::string> answers = TraceLines(game, "QuitAnswer");
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_NE(answers[0].find("key=N"), std::string::npos) << answers[0];
    // Player 2 alone scored, and its machine typed the name.
    std::vector<uint8_t> table = ReadBytes(Path("host/KELDORAN.HSC"));
    ASSERT_EQ(table.size(), 2580u);
    EXPECT_EQ(std::string(table.begin() + 1, table.begin() + 1 + table[0]), "ACE");
    EXPECT_EQ(table[2560] | table[2561] << 8, 200);
    EXPECT_EQ(table[2562] | table[2563] << 8, 0);
    // Only the host's S and X chose in the menu, and only its X (2 s after
    // the menu came back, when the others had pressed theirs) ended the program.
    std::vector<std::string> choices = TraceLines(game, "MenuChoice");
    ASSERT_EQ(choices.size(), 2u);
    std::vector<std::string> menus = TraceLines(game, "MenuShown");
    ASSERT_GE(menus.size(), 2u);
    EXPECT_GE(TraceSeconds(choices[1]) - TraceSeconds(menus.back()), 2.5);
    std::string exit = FindTrace(game, "exit", "code=0");
    ASSERT_NE(exit, "");
    EXPECT_GE(TraceSeconds(exit), TraceSeconds(choices[1]));
}

// The joined machine stands still for 30 s (SIGSTOP) at its ready prompt,
// far past the host's timeout; it connects again on its own, takes its seat
// back and plays it: it fires once it is back, and the level goes on with it.
TEST_F(NetworkGameTest, AJoinedMachineThatStoodStillGetsItsSeatBack) {
    uint16_t port = FreeUdpPort();
    const Script hostScript = ToTheMenu + Script{"key s", "wait-for TYPE NUMBER OF EPISODE",
                                                 "key 1", "wait-for ReadyPrompt player=1",
                                                 "key q", "wait-limit 120"} +
                              Shots(2) + Script{"key Esc", "wait-for QuitQuestion", "key y"} + GameOverShot +
                              Script{"key Space"} + MenuShot + Script{"key x"};
    const Script oneScript = Script{"wait-limit 120", "wait-for connected again: You are player 2", "key q"} +
                             Shots(2) + GameOverShot + MenuShot;
    Machine host(Folder("host"), hostScript, HostArguments(port, 1));
    Machine one(Folder("one"), oneScript, JoinArguments(port));
    ASSERT_TRUE(one.Says("You are player 2"));
    ASSERT_TRUE(one.Traces("ReadyPrompt player=2"));
    auto stopped = std::chrono::steady_clock::now();
    one.Signal(SIGSTOP);
    EXPECT_TRUE(host.Says("machine 1 (player 2) lost its connection"));
    // The length of the stall is what is tried here, not a wait for an event.
    std::this_thread::sleep_until(stopped + std::chrono::seconds(30));
    one.Signal(SIGCONT);
    EXPECT_TRUE(one.Says("lost the connection to the host at 127.0.0.1:" + std::to_string(port) + ": reconnecting..."));
    EXPECT_TRUE(one.Says("connected again: You are player 2"));
    EXPECT_TRUE(host.Says("machine 1 (player 2) is back from 127.0.0.1"));
    EXPECT_EQ(host.Wait(), 0) << host.Output();
    EXPECT_EQ(one.Wait(), 0) << one.Output();
    EXPECT_NE(one.Output().find("this machine stood still for"), std::string::npos) << one.Output();
    ExpectSameAsHost("one");
    ExpectTheGamePlayed();
}

}  // namespace

// Whole games of network play: keldoran-headless as the host (paced to the
// wall clock, starting once the machines have joined) and as the joined
// machines, over the loopback. Every key of these games is typed on a joined
// machine, and its scripts press them seconds apart on the game's virtual
// clock, so the order in which the host takes them never depends on timing.
#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "../gameplay/game_files.h"
#include "../support/runner.h"
#include "platform/net/net_play.h"
#include "loopback.h"
#include "relay.h"

namespace {

// Keys on the game's clock (virtual seconds): what each machine types.
struct TimedCommand {
    double at;
    std::string command;
};
using Timeline = std::vector<TimedCommand>;

// The host picks the players, starts episode 1, presses player 1's fire key
// and those of the players no joined machine plays, quits the game (Esc, Y),
// ends the game-over screen and quits the program. Joined machine k (player
// k + 1) presses the fire key of player 1 in its own key table (Q) at the
// ready prompt of its player.
Timeline HostKeys(int players, int joined) {
    Timeline keys;
    for (int more = 0; more < players - 2; ++more) keys.push_back({9 + 0.5 * more, "key p"});
    keys.insert(keys.end(), {{10, "key s"}, {11, "key 1"}, {12, "key q"}});
    const char* fire[] = {"", "", "key o", "key Space", "key 7"};
    for (int player = joined + 2; player <= players; ++player) keys.push_back({11.0 + player, fire[player]});
    keys.insert(keys.end(), {{20, "key Esc"}, {21, "key y"}, {26, "key Space"}, {29, "key x"}});
    return keys;
}
Timeline JoinedKeys(int machine) { return {{12.0 + machine, "key q"}}; }

// The script of a machine in folder: its keys, and the same screenshots as
// every other machine (in the game, on the game-over screen, in the menu).
std::string Script(Timeline timeline, const std::string& folder) {
    for (double at : {17.0, 25.0, 29.5})
        timeline.push_back({at, "screenshot " + folder + "/" + std::to_string(int(at)) + ".png"});
    std::stable_sort(timeline.begin(), timeline.end(),
                     [](const TimedCommand& a, const TimedCommand& b) { return a.at < b.at; });
    std::string script;
    double now = 0;
    for (const TimedCommand& command : timeline) {
        script += "wait " + std::to_string(command.at - now) + "\n" + command.command + "\n";
        now = command.at;
    }
    return script;
}

class Machine {
  public:
    // prepare, when given, writes files of the machine's own into the folder.
    Machine(const std::string& folder, const Timeline& keys, std::vector<std::string> arguments,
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
        WriteText(folder + "/script.txt", Script(keys, folder));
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
        for (const char* file : {"trace.txt", "17.png", "25.png", "29.png", "final.png"}) {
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
    Machine host(Folder("host"), HostKeys(4, 3), HostArguments(port, 3));
    // One after another, so that each takes the seat its keys are for.
    Machine one(Folder("one"), JoinedKeys(1), JoinArguments(port));
    ASSERT_TRUE(one.Says("You are player 2")) << one.Output();
    Machine two(Folder("two"), JoinedKeys(2), JoinArguments(port));
    ASSERT_TRUE(two.Says("You are player 3")) << two.Output();
    Machine three(Folder("three"), JoinedKeys(3), JoinArguments(port));
    EXPECT_EQ(host.Wait(), 0) << host.Output();
    for (Machine* joined : {&one, &two, &three}) EXPECT_EQ(joined->Wait(), 0) << joined->Output();
    EXPECT_TRUE(host.Output().find("machine 3 joined from 127.0.0.1 as player 4") != std::string::npos)
        << host.Output();
    EXPECT_TRUE(three.Output().find("You are player 4") != std::string::npos) << three.Output();
    for (const char* name : {"one", "two", "three"}) ExpectSameAsHost(name);
    ExpectTheGamePlayed();
}

// Machine two (player 3, not in this two-player game) is killed soon after
// joining, early enough that the host's network timeout (10 to 15 s) runs
// out before the game ends; the host's game and the other joined machine go
// on to the same end.
TEST_F(NetworkGameTest, AJoinedMachineKilledLeavesTheGameUntouched) {
    uint16_t port = FreeUdpPort();
    Machine host(Folder("host"), HostKeys(2, 2), HostArguments(port, 2));
    Machine one(Folder("one"), JoinedKeys(1), JoinArguments(port));
    ASSERT_TRUE(one.Says("You are player 2")) << one.Output();
    Machine two(Folder("two"), {}, JoinArguments(port));
    ASSERT_TRUE(host.Says("machine 2 joined"));
    std::this_thread::sleep_for(std::chrono::seconds(2));
    two.Kill();
    EXPECT_EQ(host.Wait(), 0) << host.Output();
    EXPECT_EQ(one.Wait(), 0) << one.Output();
    EXPECT_TRUE(host.Says("machine 2 (player 3) lost its connection; the game goes on"));
    ExpectSameAsHost("one");
    ExpectTheGamePlayed();
}

// The host is killed in the middle of the game: the joined machine says so
// and ends with the exit code of a failed session.
TEST_F(NetworkGameTest, AHostKilledEndsTheJoinedGameWithAMessage) {
    uint16_t port = FreeUdpPort();
    Machine host(Folder("host"), HostKeys(4, 1), HostArguments(port, 1));
    Machine one(Folder("one"), JoinedKeys(1), JoinArguments(port));
    ASSERT_TRUE(host.Says("machine 1 joined"));
    ASSERT_TRUE(host.Traces("LevelStart"));  // in the middle of the game
    host.Kill();
    EXPECT_EQ(one.Wait(), NetPlayFailedExitCode) << one.Output();
    EXPECT_NE(one.Output().find("the host at 127.0.0.1:" + std::to_string(port) + " went away"), std::string::npos)
        << one.Output();
}

// A host that shows network notices tells on its screen (and in its trace)
// that a machine joined, and that it left when its player quit from the
// player's menu.
TEST_F(NetworkGameTest, TheHostShowsWhoJoinsAndLeaves) {
    uint16_t port = FreeUdpPort();
    std::vector<std::string> hostArguments = HostArguments(port, 1);
    hostArguments.insert(hostArguments.begin(), "--network-notices");
    Machine host(Folder("host"), {}, hostArguments);
    Machine one(Folder("one"), {{6, "key F10"}, {6.5, "key Up"}, {7, "key Enter"}, {7.5, "key y"}},
                JoinArguments(port));
    EXPECT_TRUE(host.Traces("Notice text=Machine 1 joined from 127.0.0.1.")) << host.Output();
    EXPECT_EQ(one.Wait(), 0) << one.Output();
    EXPECT_TRUE(host.Traces("Notice text=Machine 1 left.")) << host.Output();
}

// Every datagram either way 100 ms late and 5 % of them lost, and a stranger
// sending garbage to the host's port all along: the same end on both.
TEST_F(NetworkGameTest, DelayLossAndGarbageChangeNothing) {
    uint16_t port = FreeUdpPort();
    Machine host(Folder("host"), HostKeys(4, 1), HostArguments(port, 1));
    Relay relay(port, 100, 5, 5);
    ASSERT_NE(relay.Port(), 0);
    Machine one(Folder("one"), JoinedKeys(1), JoinArguments(relay.Port()));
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
// of player 1) are free; machine two (player 3) has the usual table. Players
// 1 and 2 each start facing a gem: only player 2 scores, by machine one's K,
// if machine one's keys reach no other player and nobody else steers player
// 2 (the host presses player 2's up key in play).
TEST_F(NetworkGameTest, EachJoinedMachinePlaysItsOwnSeatWithItsOwnKeys) {
    uint16_t port = FreeUdpPort();
    const Timeline hostKeys = {{9, "key p"},    {10, "key s"},   {11, "key 1"},     {12.5, "key q"},
                               {15.8, "key p"},  // player 2's up: not the host's to press now
                               {18, "key Esc"}, {19.5, "key n"}, {46, "key Space"}, {53, "key x"}};
    const Timeline oneKeys = {
        {11.5, "key q"},   {11.7, "key f"},                    // at player 1's prompt: neither is player 1's fire
        {13.5, "key f"},                                       // its own fire: player 2 is ready
        {15.5, "key d"},   {16, "key Esc"},  {16.3, "key y"},  // player 1's key, the quit key and Y
        {18.5, "key f"},                                       // would answer the host's quit question
        {20, "key k"},                                         // its own right: to the gem
        {44, "key Space"}, {47, "type ace"}, {48, "key Enter"}, {50, "key x"}};
    const Timeline twoKeys = {{14.5, "key q"}, {46.5, "type zz"}, {51, "key x"}};
    auto hostFiles = [](const std::string& folder) {
        WriteText(folder + "/KELDORAN.INI", "[player 2]\nfire = y\n");
        WriteEpisode(folder + "/level1.dat", {LevelMap{{"", "", "", "", "....b..G", "", "", "", "", "....f.G",
                                                        "", "", "", "", "",         "", "", "", "", "....j"},
                                                       15}});
    };
    auto oneFiles = [](const std::string& folder) {
        WriteText(folder + "/KELDORAN.INI", "[player 1]\nfire = f\nright = k\n");
    };
    Machine host(Folder("host"), hostKeys, HostArguments(port, 2), hostFiles);
    Machine one(Folder("one"), oneKeys, JoinArguments(port), oneFiles);
    ASSERT_TRUE(one.Says("You are player 2")) << one.Output();
    Machine two(Folder("two"), twoKeys, JoinArguments(port));
    EXPECT_EQ(host.Wait(), 0) << host.Output();
    EXPECT_EQ(one.Wait(), 0) << one.Output();
    EXPECT_EQ(two.Wait(), 0) << two.Output();
    EXPECT_NE(two.Output().find("You are player 3"), std::string::npos) << two.Output();
    ExpectSameAsHost("one");
    ExpectSameAsHost("two");
    EXPECT_EQ(one.ReadFileText("KELDORAN.INI"), "[player 1]\nfire = f\nright = k\n");

    GameRun game = HostGame();
    EXPECT_NE(FindTrace(game, "DrawText", "TIMES UP"), "");  // nobody answered the quit question Y
    // Player 2 alone scored, and its machine typed the name.
    std::vector<uint8_t> table = ReadBytes(Path("host/KELDORAN.HSC"));
    ASSERT_EQ(table.size(), 2580u);
    EXPECT_EQ(std::string(table.begin() + 1, table.begin() + 1 + table[0]), "ACE");
    EXPECT_EQ(table[2560] | table[2561] << 8, 200);
    EXPECT_EQ(table[2562] | table[2563] << 8, 0);
    // Only the host's S and X chose in the menu, and only its X ended the program.
    std::vector<std::string> choices = TraceLines(game, "MenuChoice");
    ASSERT_EQ(choices.size(), 2u);
    EXPECT_GT(TraceSeconds(choices[1]), 52);
    std::string exit = FindTrace(game, "exit", "code=0");
    ASSERT_NE(exit, "");
    EXPECT_GT(TraceSeconds(exit), 52);
}

// The joined machine stands still for 30 s (SIGSTOP), far past the host's
// timeout; it connects again on its own, takes its seat back and plays it:
// its fire key comes only after it is back, and the level starts with it.
TEST_F(NetworkGameTest, AJoinedMachineThatStoodStillGetsItsSeatBack) {
    uint16_t port = FreeUdpPort();
    const Timeline hostKeys = {{10, "key s"}, {11, "key 1"},     {12, "key q"}, {56, "key Esc"},
                               {57, "key y"}, {62, "key Space"}, {65, "key x"}};
    Machine host(Folder("host"), hostKeys, HostArguments(port, 1));
    Machine one(Folder("one"), {{50, "key q"}}, JoinArguments(port));
    ASSERT_TRUE(one.Says("You are player 2"));
    ASSERT_TRUE(one.Traces("LevelStart"));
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

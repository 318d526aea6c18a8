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
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "../support/runner.h"
#include "platform/net/net_play.h"
#include "loopback.h"
#include "relay.h"

namespace {

// Keys on the game's clock (virtual seconds): what each joined machine types.
struct TimedCommand {
    double at;
    std::string command;
};
using Timeline = std::vector<TimedCommand>;

// Joined machine 1 picks four players, starts episode 1 and presses the fire
// keys of players 1 and 4; 2 presses player 2's and quits the game (Esc, Y);
// 3 presses player 3's, ends the game-over screen and quits the program.
const Timeline One = {{9, "key p"}, {9.5, "key p"}, {10, "key s"}, {11, "key 1"}, {12, "key q"}, {15, "key 7"}};
const Timeline Two = {{13, "key o"}, {20, "key Esc"}, {21, "key y"}};
const Timeline Three = {{14, "key Space"}, {26, "key Space"}, {29, "key x"}};
Timeline All() {
    Timeline all = One;
    all.insert(all.end(), Two.begin(), Two.end());
    all.insert(all.end(), Three.begin(), Three.end());
    return all;
}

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
    Machine(const std::string& folder, const Timeline& keys, std::vector<std::string> arguments) : folder_(folder) {
        std::filesystem::create_directories(folder);
        for (const auto& entry : std::filesystem::directory_iterator(KELDORAN_GAME_DIR)) {
            std::string name = entry.path().filename().string();
            if (entry.is_regular_file() && name.find('.') != std::string::npos && name != "KELDORAN.HSC")
                std::filesystem::copy_file(entry.path(), folder + "/" + name);
        }
        WriteConfig(folder);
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
    // The keys typed on the joined machines did all the host's game did.
    void ExpectTheJoinedKeysPlayed() {
        GameRun host;
        std::vector<uint8_t> trace = ReadBytes(Path("host/trace.txt"));
        std::string text(trace.begin(), trace.end());
        for (size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
            host.trace.push_back(text.substr(start, end - start));
        std::vector<std::string> choices;
        for (const std::string& line : TraceLines(host, "MenuChoice"))
            choices.push_back(line.substr(line.find("choice=")));
        const std::vector<std::string> expected = {"choice=1", "choice=2"};
        EXPECT_EQ(choices, expected);  // S, and after the game X
        EXPECT_NE(FindTrace(host, "LevelStart", "episode=1 level=1"), "");
        // Only the four fire keys start the level, and only Esc, Y ends it.
        EXPECT_NE(FindTrace(host, "PlayMusic", "DEAD.AFM"), "");
        EXPECT_NE(FindTrace(host, "exit", "code=0"), "");
    }
};

TEST_F(NetworkGameTest, AHostAndThreeJoinedMachinesEndIdentical) {
    uint16_t port = FreeUdpPort();
    Machine host(Folder("host"), {}, HostArguments(port, 3));
    Machine one(Folder("one"), One, JoinArguments(port));
    Machine two(Folder("two"), Two, JoinArguments(port));
    Machine three(Folder("three"), Three, JoinArguments(port));
    EXPECT_EQ(host.Wait(), 0) << host.Output();
    for (Machine* joined : {&one, &two, &three}) EXPECT_EQ(joined->Wait(), 0) << joined->Output();
    EXPECT_TRUE(host.Output().find("machine 3 joined from 127.0.0.1") != std::string::npos) << host.Output();
    for (const char* name : {"one", "two", "three"}) ExpectSameAsHost(name);
    ExpectTheJoinedKeysPlayed();
}

// Machine two is killed soon after joining, early enough that the host's
// network timeout (10 to 15 s) runs out before the game ends; the host's game
// and the other joined machine go on to the same end.
TEST_F(NetworkGameTest, AJoinedMachineKilledLeavesTheGameUntouched) {
    uint16_t port = FreeUdpPort();
    Machine host(Folder("host"), {}, HostArguments(port, 2));
    Machine one(Folder("one"), All(), JoinArguments(port));
    Machine two(Folder("two"), {}, JoinArguments(port));
    ASSERT_TRUE(host.Says("machine 2 joined"));
    std::this_thread::sleep_for(std::chrono::seconds(2));
    two.Kill();
    EXPECT_EQ(host.Wait(), 0) << host.Output();
    EXPECT_EQ(one.Wait(), 0) << one.Output();
    EXPECT_TRUE(host.Says("left; the game goes on"));
    ExpectSameAsHost("one");
    ExpectTheJoinedKeysPlayed();
}

// The host is killed in the middle of the game: the joined machine says so
// and ends with the exit code of a failed session.
TEST_F(NetworkGameTest, AHostKilledEndsTheJoinedGameWithAMessage) {
    uint16_t port = FreeUdpPort();
    Machine host(Folder("host"), {}, HostArguments(port, 1));
    Machine one(Folder("one"), All(), JoinArguments(port));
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
    Machine host(Folder("host"), {}, HostArguments(port, 1));
    Relay relay(port, 100, 5, 5);
    ASSERT_NE(relay.Port(), 0);
    Machine one(Folder("one"), All(), JoinArguments(relay.Port()));
    std::thread stranger([port] { SendGarbage(port, 3000, 5); });
    EXPECT_EQ(host.Wait(), 0) << host.Output();
    EXPECT_EQ(one.Wait(), 0) << one.Output();
    stranger.join();
    ExpectSameAsHost("one");
    ExpectTheJoinedKeysPlayed();
}

}  // namespace

// Network play figures. A keldoran-headless host runs paced to the wall
// clock; this program is the joined machine (through udp-relay), reading the
// stream with the journal's decoder:
// - key to picture for each seat: player 2's keys typed here, to their
//   reading arriving in the stream (a joined machine that keeps pace shows
//   that frame then), and player 1's typed on the host, from the script's
//   time to the frame that reads them (the host shows it then), at 0, 50,
//   100 and 200 ms round trip and at 100 ms with 5 % of datagrams lost;
// - datagrams and bytes a second each way, in the menu and in play;
// - the host's peak memory after a virtual hour with a machine joined, and
//   without one.
// KELDORAN_BENCH_HOST names another keldoran-headless to measure as the host
// (another build's, for a figure before a change); KELDORAN_BENCH_ONLY=delay
// or =memory runs only the figures of delay and traffic, or of memory.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/key_table.h"
#include "platform/net/enet_library.h"
#include "platform/net/join_session.h"
#include "../tests/net/decoded_stream.h"
#include "../tests/net/relay.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

std::string HostProgram() {
    const char* other = std::getenv("KELDORAN_BENCH_HOST");
    return other != nullptr && *other != '\0' ? other : KELDORAN_HEADLESS;
}

// Four players: every player moves and fires for 30 s, then Esc and Y end
// the game (what follows depends on the scores; the host is ended then).
// Player 2 is this program's: it is ready at 12.5 s, and the host's keys of
// player 2 do nothing in play, so player 2 stands still.
std::string FourPlayerGame() {
    std::string script =
        "wait 9\nkey p\nwait 0.5\nkey p\nwait 0.5\nkey s\nwait 1\nkey 1\n"
        "wait 1\nkey q\nwait 2\nkey Space\nwait 1\nkey 7\n";
    const char* const moves[] = {"w",  "d",    "s",    "a",     "q",     "p", "l", ";", "'", "o",
                                 "Up", "Left", "Down", "Right", "Space", "8", "4", "5", "6", "7"};
    for (int i = 0; i < 150; ++i) script += std::string("wait 0.2\nkey ") + moves[(i * 7) % 20] + "\n";
    return script + "wait 1\nkey Esc\nwait 1\nkey y\n";
}
// The stretches of the four-player game in the menu and in play, in virtual ms.
constexpr uint64_t MenuFromMs = 1000, MenuUntilMs = 8000, PlayFromMs = 16000, PlayUntilMs = 45000;

// Player 2 is this program's in both games: its fire key readies it when the
// host's game has come to that player's prompt.
constexpr uint64_t FourPlayersReadyMs = 12500, TwoPlayersReadyMs = 11500;

// A two-player game: this program types player 2's keys (W and S here, its
// up and down, that the host reads as player 2's P and ;) from PressesFromMs
// on, every PressEveryMs; the host's script types player 1's (W, S) in
// between.
constexpr int Presses = 15;
constexpr uint64_t PressesFromMs = 14000, PressEveryMs = 400, HostPressOffsetMs = 200;
// Each a little later within the frame than the one before, as a player's
// presses fall anywhere in it.
uint64_t HostPressMs(int press) {
    return PressesFromMs + HostPressOffsetMs + uint64_t(press) * PressEveryMs + uint64_t(press) * 37 % 40;
}
std::string TwoPlayerGame() {
    std::string script = "wait 9\nkey s\nwait 1\nkey 1\nwait 1\nkey q\nwait 1\n";
    script += "wait " + std::to_string(double(HostPressMs(0) - 12000) / 1000) + "\n";
    for (int press = 0; press < Presses; ++press)
        script += std::string(press % 2 == 0 ? "key w\n" : "key s\n") + "wait " +
                  std::to_string(double(HostPressMs(press + 1) - HostPressMs(press)) / 1000) + "\n";
    return script + "wait 60\nkey Esc\nwait 1\nkey y\n";
}

pid_t Start(const std::vector<std::string>& command, const std::string& output) {
    std::fflush(stdout);
    pid_t pid = fork();
    if (pid == 0) {
        if (std::freopen(output.c_str(), "w", stdout) == nullptr ||
            std::freopen(output.c_str(), "a", stderr) == nullptr)
            _exit(127);
        std::vector<char*> argv;
        for (const std::string& part : command) argv.push_back(const_cast<char*>(part.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    return pid;
}

// Waits for the program to end; its peak memory in KB.
long Reap(pid_t pid) {
    rusage usage{};
    int status = 0;
    wait4(pid, &status, 0, &usage);
    return usage.ru_maxrss;
}

void End(pid_t pid) {
    kill(pid, SIGTERM);
    Reap(pid);
}

// The keys the host's game read, and when (the host's clock).
struct TakenKey {
    Keystroke key;
    uint64_t readMs;
};

void WatchKeys(DecodedStream* stream, std::vector<TakenKey>* keys) {
    stream->onRecord = [keys](const JournalRecord& record, uint64_t ms) {
        if (record.kind == JournalKind::KeyTaken) keys->push_back({record.key, ms});
    };
}

void Quiet(const std::string&, void*) {}

struct Folder {
    fs::path work;
    fs::path game;
};

Folder MakeGameFolder() {
    std::string pattern = (fs::temp_directory_path() / "keldoran-net-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) return {};
    Folder folder{pattern, fs::path(pattern) / "game"};
    fs::create_directory(folder.game);
    for (const fs::directory_entry& entry : fs::directory_iterator(KELDORAN_GAME_DIR))
        if (entry.is_regular_file() && entry.path().filename() != "KELDORAN.HSC")
            fs::copy_file(entry.path(), folder.game / entry.path().filename());
    // Card type 0 (no sound): the stream holds the same readings either way.
    std::ofstream(folder.game / "KELDORAN.CFG", std::ios::binary).write("\0\x20\x02\x05\x01\x44\xac\0\0", 9);
    return folder;
}

pid_t StartHost(const Folder& folder, const std::string& script, uint16_t port, bool paced = true, int maxSeconds = 120,
                bool waitJoined = true) {
    std::ofstream(folder.work / "script.txt") << script;
    std::vector<std::string> command = {HostProgram(),
                                        "--dir",
                                        folder.game.string(),
                                        "--script",
                                        (folder.work / "script.txt").string(),
                                        "--max-seconds",
                                        std::to_string(maxSeconds)};
    if (paced) command.push_back("--paced");
    if (port != 0) {
        if (waitJoined) command.insert(command.end(), {"--wait-joined", "1"});
        command.insert(command.end(), {"--", "--host"});
        command.push_back(std::to_string(port));
    }
    return Start(command, (folder.work / "host.txt").string());
}

bool Join(JoinSession* session, DecodedStream* stream, uint16_t port) {
    std::string error;
    JoinRequest request;
    request.hostName = "127.0.0.1";
    request.port = port;
    request.timeoutMs = 1000;
    for (int attempt = 0; attempt < 50; ++attempt) {  // the host may not listen yet
        if (session->Start(request, DecodedStream::Take, stream, &error)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    std::printf("cannot join the host: %s\n", error.c_str());
    return false;
}

void PumpUntilMs(JoinSession* session, const DecodedStream& stream, uint64_t ms) {
    while (!session->Ended() && stream.Ms() < ms) session->Pump(2);
}

// This machine's player is ready: its fire key once the host's game has come
// to that player's prompt (atMs on the game's clock).
void FireAt(JoinSession* session, const DecodedStream& stream, uint64_t atMs) {
    PumpUntilMs(session, stream, atMs);
    const NetKey fire{{'q', 16}, ActionFire};
    session->SendKeys(&fire, 1);
}

int StreamRate(const Folder& folder) {
    constexpr uint16_t Port = 5297;
    pid_t host = StartHost(folder, FourPlayerGame(), Port);
    DecodedStream stream;
    JoinSession session;
    if (!Join(&session, &stream, Port)) return End(host), 1;
    JoinSession::Traffic at[4];
    const uint64_t marks[4] = {MenuFromMs, MenuUntilMs, PlayFromMs, PlayUntilMs};
    for (int i = 0; i < 4; ++i) {
        if (marks[i] == PlayFromMs) FireAt(&session, stream, FourPlayersReadyMs);
        PumpUntilMs(&session, stream, marks[i]);
        at[i] = session.WireTraffic();
    }
    End(host);
    if (stream.Ms() < PlayUntilMs) {
        std::printf("stream: the host's game ended early\n");
        return 1;
    }
    for (int stretch = 0; stretch < 2; ++stretch) {
        const JoinSession::Traffic &from = at[2 * stretch], &to = at[2 * stretch + 1];
        double seconds = double(marks[2 * stretch + 1] - marks[2 * stretch]) / 1000;
        std::printf(
            "four-player game, %-4s (%2.0f s): host to joined %5.1f datagrams/s %6.0f bytes/s; "
            "joined to host %5.1f datagrams/s %5.0f bytes/s\n",
            stretch == 0 ? "menu" : "play", seconds, double(to.receivedPackets - from.receivedPackets) / seconds,
            double(to.receivedBytes - from.receivedBytes) / seconds,
            double(to.sentPackets - from.sentPackets) / seconds, double(to.sentBytes - from.sentBytes) / seconds);
    }
    return 0;
}

struct Figures {
    double median = 0, worst = 0;
};
Figures Of(std::vector<double> delays) {
    std::sort(delays.begin(), delays.end());
    return {delays[delays.size() / 2], delays.back()};
}

int KeyToPicture(const Folder& folder, int roundTripMs, int lossPercent) {
    constexpr uint16_t Port = 5298;
    pid_t host = StartHost(folder, TwoPlayerGame(), Port);
    Relay relay(Port, roundTripMs / 2, lossPercent, 1);
    DecodedStream stream;
    std::vector<TakenKey> taken;
    WatchKeys(&stream, &taken);
    JoinSession session;
    if (relay.Port() == 0 || !Join(&session, &stream, relay.Port())) return End(host), 1;
    FireAt(&session, stream, TwoPlayersReadyMs);
    PumpUntilMs(&session, stream, PressesFromMs);
    std::vector<double> joined;
    // This machine's keys as the host reads them: player 2's up and down.
    auto pressedHere = [&] {
        return std::count_if(taken.begin(), taken.end(),
                             [](const TakenKey& k) { return k.key.character == 'p' || k.key.character == ';'; });
    };
    for (int press = 0; press < Presses && !session.Ended(); ++press) {
        long before = pressedHere();
        const NetKey key = press % 2 == 0 ? NetKey{{'w', 17}, ActionUp} : NetKey{{'s', 31}, ActionDown};
        auto sent = Clock::now();
        session.SendKeys(&key, 1);
        while (!session.Ended() && pressedHere() == before) session.Pump(1);
        joined.push_back(std::chrono::duration<double, std::milli>(Clock::now() - sent).count());
        auto next = sent + std::chrono::milliseconds(PressEveryMs);
        while (Clock::now() < next) session.Pump(2);
    }
    PumpUntilMs(&session, stream, HostPressMs(Presses) + 1000);
    End(host);
    std::vector<double> onHost;
    int press = 0;
    for (const TakenKey& key : taken)
        if ((key.key.character == 'w' || key.key.character == 's') && key.readMs >= PressesFromMs && press < Presses)
            onHost.push_back(double(key.readMs - HostPressMs(press++)));
    if (joined.size() != size_t(Presses) || onHost.size() != size_t(Presses)) {
        std::printf("key to picture: the host went away or lost keys\n");
        return 1;
    }
    Figures here = Of(joined), there = Of(onHost);
    std::printf(
        "key to picture, round trip %3d ms%s: host's seat median %3.0f ms (worst %3.0f), joined seat median %3.0f ms "
        "(worst %3.0f); ENet's round trip %u ms\n",
        roundTripMs, lossPercent > 0 ? (" with " + std::to_string(lossPercent) + " % loss").c_str() : "", there.median,
        there.worst, here.median, here.worst, session.RoundTripMs());
    return 0;
}

// A virtual hour in the menu (the title and the idle screens in turn), run as
// fast as it goes; the host's peak memory with a machine joined that takes
// the whole stream, hosting with no machine joined, and without network play.
int HostMemory(const Folder& folder) {
    constexpr uint16_t Port = 5299;
    constexpr int Hour = 3600;
    auto started = Clock::now();
    pid_t host = StartHost(folder, "", Port, false, Hour);
    DecodedStream stream;
    JoinSession session;
    if (!Join(&session, &stream, Port)) return End(host), 1;
    while (!session.Ended()) session.Pump(5);
    long joinedKb = Reap(host);
    double seconds = std::chrono::duration<double>(Clock::now() - started).count();
    long hostingKb = Reap(StartHost(folder, "", Port, false, Hour, false));
    long aloneKb = Reap(StartHost(folder, "", 0, false, Hour));
    std::printf(
        "host after a virtual hour (%.0f s here): peak memory %ld KB with a machine joined, %ld KB hosting with none "
        "joined, %ld KB without network play; the stream %zu KB\n",
        seconds, joinedKb, hostingKb, aloneKb, stream.Bytes() / 1024);
    return 0;
}

}  // namespace

int main() {
    if (!fs::exists(HostProgram()) || !fs::exists(fs::path(KELDORAN_GAME_DIR) / "MENU.AFP")) {
        std::printf("skipped: the runner or the game data is not built yet\n");
        return 0;
    }
    SetNetReporter(Quiet, nullptr);
    Folder folder = MakeGameFolder();
    if (folder.work.empty()) return 1;
    // KELDORAN_BENCH_ONLY=memory (or =delay) runs one part.
    const char* only = std::getenv("KELDORAN_BENCH_ONLY");
    std::string part = only != nullptr ? only : "";
    int status = 0;
    if (part.empty() || part == "delay") {
        status |= StreamRate(folder);
        for (int roundTrip : {0, 50, 100, 200}) status |= KeyToPicture(folder, roundTrip, 0);
        status |= KeyToPicture(folder, 100, 5);
    }
    if (part.empty() || part == "memory") status |= HostMemory(folder);
    fs::remove_all(folder.work);
    return status;
}

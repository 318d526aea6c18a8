// Network play figures: the bytes per second of the journal stream during a
// four-player game, and the delay from a key typed on a joined machine (in a
// game) to the host's reading of it arriving in the stream that machine
// replays, at a 50 ms round trip.
// A keldoran-headless host runs paced to the wall clock; this program is the
// joined machine, reading the stream with the journal's decoder.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/journal/journal_codec.h"
#include "platform/key_table.h"
#include "platform/net/enet_library.h"
#include "platform/net/join_session.h"
#include "../tests/net/relay.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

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

// A two-player game, left alone while this program types player 2's keys
// (it is ready at 11.5 s).
const char* const TwoPlayerGame = "wait 9\nkey s\nwait 1\nkey 1\nwait 1\nkey q\nwait 61\nkey Esc\nwait 1\nkey y\n";
constexpr uint64_t FourPlayersReadyMs = 12500, TwoPlayersReadyMs = 11500;
// The stretch of the four-player game that is play, in virtual seconds.
constexpr uint64_t PlayFromMs = 16000, PlayUntilMs = 45000;
// When the two-player game is under way.
constexpr uint64_t TwoPlayersPlayFromMs = 14000;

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

void End(pid_t pid) {
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
}

// The joined end: the stream's bytes, decoded as they come.
struct Stream {
    std::vector<uint8_t> bytes;
    size_t decoded = 0;
    bool headerRead = false;
    uint64_t lastMs = 0;  // the clock of the last wait decoded
    uint64_t startMs = 0;
    size_t bytesAtPlayStart = 0, bytesAtPlayEnd = 0;
    bool ended = false;
    std::vector<Keystroke> keysTaken;
    JournalDecoder decoder;

    static void Take(const uint8_t* data, size_t size, void* context) {
        auto* self = static_cast<Stream*>(context);
        self->bytes.insert(self->bytes.end(), data, data + size);
        self->Decode();
    }
    void Decode() {
        std::string error;
        for (;;) {
            size_t used = 0;
            if (!headerRead) {
                JournalHeader header;
                if (decoder.ReadHeader(bytes.data() + decoded, bytes.size() - decoded, &used, &header, &error) !=
                    JournalDecoder::Result::Ok)
                    return;
                headerRead = true;
                startMs = lastMs = header.startMilliseconds;
                decoded += used;
                continue;
            }
            JournalRecord record;
            JournalDecoder::Result result =
                decoder.Next(bytes.data() + decoded, bytes.size() - decoded, &used, &record, &error);
            decoded += used;  // whole blocks, taken even when no whole record is in them yet
            if (result != JournalDecoder::Result::Ok) return;
            if (IsJournalWait(record.kind)) lastMs = record.value;
            if (lastMs - startMs < PlayFromMs) bytesAtPlayStart = decoded;
            if (lastMs - startMs < PlayUntilMs) bytesAtPlayEnd = decoded;
            if (record.kind == JournalKind::KeyTaken) keysTaken.push_back(record.key);
            if (record.kind == JournalKind::End) ended = true;
        }
    }
};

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

pid_t StartHost(const Folder& folder, const std::string& script, uint16_t port) {
    std::ofstream(folder.work / "script.txt") << script;
    return Start({KELDORAN_HEADLESS, "--dir", folder.game.string(), "--script", (folder.work / "script.txt").string(),
                  "--max-seconds", "120", "--paced", "--wait-joined", "1", "--", "--host", std::to_string(port)},
                 (folder.work / "host.txt").string());
}

bool Join(JoinSession* session, Stream* stream, uint16_t port) {
    std::string error;
    JoinRequest request;
    request.hostName = "127.0.0.1";
    request.port = port;
    request.timeoutMs = 1000;
    for (int attempt = 0; attempt < 50; ++attempt) {  // the host may not listen yet
        if (session->Start(request, Stream::Take, stream, &error)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    std::printf("cannot join the host: %s\n", error.c_str());
    return false;
}

// This machine's player is ready: its fire key once the host's game has come
// to that player's prompt (atMs on the game's clock).
void FireAt(JoinSession* session, Stream* stream, uint64_t atMs) {
    while (!session->Ended() && stream->lastMs - stream->startMs < atMs) session->Pump(5);
    const NetKey fire{{'q', 16}, ActionFire};
    session->SendKeys(&fire, 1);
}

int StreamRate(const Folder& folder) {
    constexpr uint16_t Port = 5297;
    pid_t host = StartHost(folder, FourPlayerGame(), Port);
    Stream stream;
    JoinSession session;
    if (!Join(&session, &stream, Port)) return End(host), 1;
    FireAt(&session, &stream, FourPlayersReadyMs);
    while (!session.Ended() && stream.lastMs - stream.startMs < PlayUntilMs + 1000) session.Pump(5);
    uint64_t packetBytes = session.BytesReceived();
    End(host);
    if (stream.lastMs - stream.startMs < PlayUntilMs) {
        std::printf("stream: the host's game ended early\n");
        return 1;
    }
    double seconds = double(PlayUntilMs - PlayFromMs) / 1000;
    std::printf(
        "stream of a four-player game, %.0f s of play with a key every 0.2 s: %.0f bytes/s of journal; "
        "whole session so far %.0f bytes/s in ENet packets\n",
        seconds, double(stream.bytesAtPlayEnd - stream.bytesAtPlayStart) / seconds,
        double(packetBytes) * 1000 / double(stream.lastMs - stream.startMs));
    return 0;
}

int KeyDelay(const Folder& folder) {
    constexpr uint16_t Port = 5298;
    constexpr int Presses = 15;
    pid_t host = StartHost(folder, TwoPlayerGame, Port);
    Relay relay(Port, 25, 0, 1);  // 25 ms each way: a 50 ms round trip
    Stream stream;
    JoinSession session;
    if (relay.Port() == 0 || !Join(&session, &stream, relay.Port())) return End(host), 1;
    FireAt(&session, &stream, TwoPlayersReadyMs);
    while (!session.Ended() && stream.lastMs - stream.startMs < TwoPlayersPlayFromMs) session.Pump(5);
    std::vector<double> delays;
    for (int press = 0; press < Presses && !session.Ended(); ++press) {
        size_t before = stream.keysTaken.size();
        // Up and down for this machine's player (2: the host types P and ;).
        const NetKey key = press % 2 == 0 ? NetKey{{'w', 17}, ActionUp} : NetKey{{'s', 31}, ActionDown};
        auto sent = Clock::now();
        session.SendKeys(&key, 1);
        while (!session.Ended() && stream.keysTaken.size() == before) session.Pump(1);
        delays.push_back(std::chrono::duration<double, std::milli>(Clock::now() - sent).count());
        auto next = sent + std::chrono::milliseconds(400);
        while (Clock::now() < next) session.Pump(5);
    }
    End(host);
    if (delays.size() != size_t(Presses)) {
        std::printf("key delay: the host went away\n");
        return 1;
    }
    std::sort(delays.begin(), delays.end());
    std::printf(
        "key on a joined machine to its reading in the stream there, 50 ms round trip (%d presses): "
        "median %.0f ms, worst %.0f ms (ENet's round trip %u ms); a window shows it with its next frame\n",
        Presses, delays[delays.size() / 2], delays.back(), session.RoundTripMs());
    return 0;
}

}  // namespace

int main() {
    if (!fs::exists(KELDORAN_HEADLESS) || !fs::exists(fs::path(KELDORAN_GAME_DIR) / "MENU.AFP")) {
        std::printf("skipped: the runner or the game data is not built yet\n");
        return 0;
    }
    SetNetReporter(Quiet, nullptr);
    Folder folder = MakeGameFolder();
    if (folder.work.empty()) return 1;
    int status = StreamRate(folder) | KeyDelay(folder);
    fs::remove_all(folder.work);
    return status;
}

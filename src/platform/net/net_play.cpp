#include "platform/net/net_play.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>

#include "platform/runtime/frames_done.h"
#include "platform/runtime/idle_services.h"
#include "platform/journal/backend.h"
#include "platform/journal/journal.h"
#include "platform/journal/journal_codec.h"
#include "platform/keyboard/key_queue.h"
#include "platform/menu/player_menu.h"
#include "platform/net/enet_library.h"
#include "platform/net/fair_delay.h"
#include "platform/net/host_session.h"
#include "platform/net/join_session.h"
#include "platform/net/seat_keys.h"

namespace {

// How long a host at its end gives the joined machines to take the rest of
// the stream, and how long joining waits for the host's welcome.
constexpr uint32_t FinishTimeoutMs = 3000;
constexpr uint32_t JoinTimeoutMs = 10000;
// A joined machine that falls this far behind runs the stream unpaced until
// it has replayed all that has come.
constexpr uint64_t CatchUpLagMs = 2000;
// The host sends what its game read once a frame: when the game marks a
// frame done, or on screens that mark none (no mark for two frames' time)
// this long after the last.
constexpr uint64_t FrameMs = 40;
// How long a live replay that waits for bytes blocks on the network at once.
constexpr uint32_t StreamWaitMs = 2;
// The host says who is connected this often.
constexpr uint32_t StatusEveryMs = 30000;

std::unique_ptr<HostSession> Host;
std::unique_ptr<JoinSession> Join;
int JoinedBefore = 0;
uint32_t StatusAt = 0;
uint64_t FramesSent = 0;
uint64_t SentAtMs = 0, MarkedAtMs = 0;
KeyDelayLine HostKeys;
// A joined machine starts by running through the game so far.
bool CatchingUp = true;
bool FeedEnded = false;

bool ParsePort(const std::string& text, uint16_t* port) {
    char* end = nullptr;
    long value = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || value < 1 || value > 65535) return false;
    *port = static_cast<uint16_t>(value);
    return true;
}

bool PushHostKey(const NetKey& key, int player, void*) { return PushJoinedKey(key, player); }

bool PlayedByJoined(int player) { return Host->SeatPresent(player); }
bool HostKeyGate(Keystroke key) { return HostKeyActs(key, PlayedByJoined); }

// The session's password from the first line of a file (its line end not
// part of it); false with *error, which never holds the password.
bool ReadPasswordFile(const std::string& path, std::string* password, std::string* error) {
    // A password is short; a longer first line (or /dev/zero) is no password file.
    constexpr size_t LongestPassword = 1024;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        *error = "cannot read the password file " + path + ": " + std::strerror(errno);
        return false;
    }
    password->clear();
    int c;
    while ((c = std::fgetc(file)) != EOF && c != '\n' && password->size() <= LongestPassword)
        password->push_back(char(c));
    bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (!password->empty() && password->back() == '\r') password->pop_back();
    if (failed)
        *error = "cannot read the password file " + path;
    else if (password->size() > LongestPassword)
        *error =
            "the first line of " + path + " is longer than a password (" + std::to_string(LongestPassword) + " bytes)";
    else if (password->empty())
        *error = "the password file " + path + " holds no password on its first line";
    else
        return true;
    password->clear();
    return false;
}

// --password WORD or --password-file FILE after --host or --join; without
// either, the environment's KELDORAN_PASSWORD when it is set.
bool TakePassword(std::vector<std::string>* arguments, NetPlayOptions* options, std::string* error) {
    bool word = !arguments->empty() && (*arguments)[0] == "--password";
    bool file = !arguments->empty() && (*arguments)[0] == "--password-file";
    if (!word && !file) {
        const char* environment = std::getenv(PasswordVariable);
        if (environment != nullptr) options->password = environment;
        return true;
    }
    if (arguments->size() < 2 || (*arguments)[1].empty()) {
        *error = word ? "--password wants the session's password"
                      : "--password-file wants the file whose first line is the session's password";
        return false;
    }
    if (word)
        options->password = (*arguments)[1];
    else if (!ReadPasswordFile((*arguments)[1], &options->password, error))
        return false;
    arguments->erase(arguments->begin(), arguments->begin() + 2);
    return true;
}

uint64_t NowMs() { return BackendMicroseconds() / 1000; }

// This machine's keys, held as long as the joined machines' take.
bool HoldHostKey(Keystroke key) {
    uint32_t delay = Host->KeyDelayMs();
    if (delay == 0 && HostKeys.Empty()) return false;
    HostKeys.Hold(key, NowMs(), delay);
    return true;
}

bool FrameToSend() {
    uint64_t now = NowMs();
    bool marked = FramesDone() != FramesSent;
    if (marked) MarkedAtMs = now;
    if (!marked && (now - MarkedAtMs < 2 * FrameMs || now - SentAtMs < FrameMs)) return false;
    FramesSent = FramesDone();
    SentAtMs = now;
    return true;
}

void ServeHost(void*) {
    Host->Pump();
    HostKeys.Release(NowMs(), KeyQueuePushUnfiltered);
    if (FrameToSend()) {
        JournalFlush();
        Host->SendFrame();
    }
    // Joins and departures are reported as they happen; the delays now and then.
    if (Host->JoinedCount() != JoinedBefore) {
        JoinedBefore = Host->JoinedCount();
        StatusAt = NetClockMs();
    } else if (JoinedBefore > 0 && NetClockMs() - StatusAt >= StatusEveryMs) {
        StatusAt = NetClockMs();
        NetReport(Host->Status());
    }
}

void FinishHost() {
    SetIdleWakeSocket(-1);
    Host->Finish(FinishTimeoutMs);
}

// The stream's first bytes, until they hold the journal's header.
std::vector<uint8_t> HeaderBytes;
bool HeaderSeen = false;

void FeedReplay(const uint8_t* bytes, size_t size, void*) {
    JournalFeed(bytes, size);
    if (!HeaderSeen) HeaderBytes.insert(HeaderBytes.end(), bytes, bytes + size);
}

// Serves the network until the journal's header has come; false with *error
// when the host went away or the header is not one of this version.
bool ReadHostHeader(JournalHeader* header, std::string* error) {
    JournalDecoder decoder;
    uint32_t start = NetClockMs();
    for (;;) {
        size_t used = 0;
        switch (decoder.ReadHeader(HeaderBytes.data(), HeaderBytes.size(), &used, header, error)) {
        case JournalDecoder::Result::Ok:
            HeaderSeen = true;
            HeaderBytes.clear();
            return true;
        case JournalDecoder::Result::Damaged: *error = "the host's game cannot be followed: " + *error; return false;
        case JournalDecoder::Result::NeedMore: break;
        }
        if (Join->Ended() || NetClockMs() - start >= JoinTimeoutMs) {
            *error = Join->Ended() ? Join->EndReason() : "the host's game did not start";
            return false;
        }
        Join->Pump(StreamWaitMs);
    }
}

// The keystrokes typed here are the host's to take.
void SendLocalKeys() {
    NetKey keys[KeyboardQueueSize];
    size_t count = 0;
    for (Keystroke typed; count < std::size(keys) && KeyQueuePop(&typed);) keys[count++] = OwnKey(typed);
    if (count > 0) Join->SendKeys(keys, count);
}

// Paced from the moment the replay has caught up with the stream (it waits
// for bytes), so that it keeps the host's pace as close behind it as the
// network allows; unpaced again when it falls too far behind.
void KeepPace(bool caughtUp) {
    bool catchUp = CatchingUp ? !caughtUp : JournalReplayLagMs() > CatchUpLagMs;
    if (catchUp == CatchingUp) return;
    CatchingUp = catchUp;
    JournalSetPaced(!catchUp);
}

void ServeJoined(uint32_t waitMs, bool caughtUp) {
    Join->Pump(waitMs);
    SendLocalKeys();
    if (!Join->Ended()) return KeepPace(caughtUp);
    // A whole stream ends the replay with its own end record; one cut off is a failure.
    if (!FeedEnded) JournalFeedEnd(Join->EndReason(), Join->StreamComplete() ? 0 : NetPlayFailedExitCode);
    FeedEnded = true;
}

void ServeJoinedIdle(void*) { ServeJoined(0, false); }
void PumpWaitingReplay(void*) { ServeJoined(StreamWaitMs, true); }

}  // namespace

bool TakeNetPlayOptions(std::vector<std::string>* arguments, NetPlayOptions* options, std::string* error) {
    if (arguments->empty() || ((*arguments)[0] != "--host" && (*arguments)[0] != "--join")) return true;
    bool host = (*arguments)[0] == "--host";
    arguments->erase(arguments->begin());
    if (host) {
        options->role = NetPlayOptions::Role::Host;
        if (!arguments->empty() && (*arguments)[0].find_first_not_of("0123456789") == std::string::npos) {
            if (!ParsePort((*arguments)[0], &options->port)) {
                *error = "--host wants a port from 1 to 65535, not " + (*arguments)[0];
                return false;
            }
            arguments->erase(arguments->begin());
        }
        return TakePassword(arguments, options, error);
    }
    if (arguments->empty() || (*arguments)[0].empty() || (*arguments)[0][0] == '-') {
        *error = "--join wants the host's name or address, HOST or HOST:PORT";
        return false;
    }
    std::string where = (*arguments)[0];
    arguments->erase(arguments->begin());
    options->role = NetPlayOptions::Role::Join;
    size_t colon = where.rfind(':');
    options->hostName = where.substr(0, colon);
    if (colon != std::string::npos && !ParsePort(where.substr(colon + 1), &options->port)) {
        *error = "--join wants HOST:PORT with a port from 1 to 65535, not " + where;
        return false;
    }
    if (options->hostName.empty()) {
        *error = "--join wants the host's name or address before the port, not " + where;
        return false;
    }
    return TakePassword(arguments, options, error);
}

bool StartNetPlay(const NetPlayOptions& options, std::vector<std::string>* gameArguments, std::string* error) {
    switch (options.role) {
    case NetPlayOptions::Role::None: return true;
    case NetPlayOptions::Role::Host:
        Host = std::make_unique<HostSession>();
        if (!Host->Start(options.port, options.password, PushHostKey, nullptr, error)) return false;
        NetReport(
            "this machine plays player 1 and every player no joined machine takes; joined machines take "
            "players 2, 3 and 4 in turn");
        Host->StreamFrom(&JournalWrittenBytes());
        // This keyboard's keys of the players joined machines play are dropped; the rest wait the fair delay.
        SetLocalKeyGate(HostKeyGate);
        SetKeystrokeHold(HoldHostKey);
        SetIdleWakeSocket(Host->Socket());
        AddIdleService(ServeHost, nullptr);
        SetNetworkStatusSource([] { return "(host): " + Host->Status(); });
        std::atexit(FinishHost);
        return true;
    case NetPlayOptions::Role::Join:
        // Before the host's settings come with its journal.
        TakeOwnKeyTable();
        Join = std::make_unique<JoinSession>();
        JournalReplayLive();
        JoinRequest request;
        request.hostName = options.hostName;
        request.port = options.port;
        request.password = options.password;
        request.timeoutMs = JoinTimeoutMs;
        if (!Join->Start(request, FeedReplay, nullptr, error)) return false;
        JournalHeader header;
        if (!ReadHostHeader(&header, error)) return false;
        *gameArguments = header.gameArguments;
        JournalSetPaced(false);
        JournalSetPump(PumpWaitingReplay, nullptr);
        AddIdleService(ServeJoinedIdle, nullptr);
        SetNetworkStatusSource([] {
            return std::string("(joined): ") +
                   (Join->Ended() ? Join->EndReason()
                                  : "player " + std::to_string(Join->Player()) + " in the host's game");
        });
        return true;
    }
    return false;
}

namespace {
void (*MessageWatcher)(const std::string& text) = nullptr;

void ReportAndWatch(const std::string& text, void* context) {
    ReportToStderr(text, context);
    if (MessageWatcher != nullptr) MessageWatcher(text);
}
}  // namespace

void WatchNetMessages(void (*watcher)(const std::string& text)) {
    MessageWatcher = watcher;
    SetNetReporter(watcher != nullptr ? ReportAndWatch : nullptr, nullptr);
}

void WaitForJoinedMachines(int count) {
    if (Host == nullptr || count <= 0) return;
    NetReport("waiting for " + std::to_string(count) + " machines to join");
    while (Host->JoinedCount() < count) {
        Host->Pump(2);
        Host->SendFrame();  // the journal's start, so that the first to join knows the game is there
    }
}

NetPlayStatus NetStatus() {
    NetPlayStatus status;
    if (Host != nullptr) {
        status.role = NetPlayOptions::Role::Host;
        status.machines.push_back({0, "", 0, 1});
        for (const HostSession::JoinedMachine& machine : Host->Joined())
            status.machines.push_back({machine.number, machine.address, machine.roundTripMs, machine.player});
    } else if (Join != nullptr) {
        status.role = NetPlayOptions::Role::Join;
        status.thisMachine = Join->Number();
        if (!Join->Ended()) status.machines.push_back({0, "", Join->RoundTripMs(), 1});
        status.machines.push_back({Join->Number(), "", 0, Join->Player()});
    }
    return status;
}

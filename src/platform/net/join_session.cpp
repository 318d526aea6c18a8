#include "platform/net/join_session.h"

#include "platform/net/enet_events.h"
#include "platform/net/enet_library.h"
#include "platform/net/password.h"

namespace {

// The stream arrives in packets of at most MaxStreamBytes and a type byte;
// nothing bigger is taken from the host (ENet's default is 32 MB).
constexpr size_t LargestPacketFromHost = MaxStreamBytes + 1;
// The host's stream has bytes at least every quarter second; a longer
// silence is an outage that ENet rides out until its timeout.
constexpr uint32_t SilenceMs = 2000;
// A gap this long between two services is this machine standing still
// (stopped, or a suspended laptop), not the network.
constexpr uint32_t StandStillMs = 5000;
// A connection lost this soon after standing still was lost by the stall.
constexpr uint32_t StallCausesLossMs = 3000;
// Each attempt to connect again gives up this soon, so that the next starts.
constexpr uint32_t AttemptMinimumMs = 2000, AttemptMaximumMs = 4000;

}  // namespace

JoinSession::~JoinSession() {
    if (host == nullptr) return;
    if (peer != nullptr && connected) {
        enet_peer_disconnect_now(peer, LeavingForGood);
        enet_host_flush(host);
    }
    enet_host_destroy(host);
}

bool JoinSession::Start(const JoinRequest& wanted, StreamSink stream, void* context, std::string* error) {
    request = wanted;
    where = request.hostName + ":" + std::to_string(request.port);
    if (!StartEnet(error)) return false;
    ENetAddress address{};
    if (enet_address_set_host(&address, request.hostName.c_str()) != 0) {
        *error = "cannot find the host " + request.hostName;
        return false;
    }
    hostAddress = address.host;
    host = enet_host_create(nullptr, 1, 1, 0, 0);
    if (host == nullptr) {
        *error = "cannot open a network connection";
        return false;
    }
    host->maximumPacketSize = LargestPacketFromHost;
    streamSink = stream;
    streamContext = context;
    Connect();
    if (peer == nullptr) {
        *error = "cannot open a network connection";
        return false;
    }
    uint32_t start = NetClockMs();
    while (number == 0 && !Ended() && NetClockMs() - start < request.timeoutMs) {
        if (peer == nullptr) Connect();
        if (peer == nullptr) break;
        Pump(10);
    }
    if (number != 0) {
        NetReport("joined the game at " + where + " as machine " + std::to_string(number) + ": You are player " +
                  std::to_string(player));
        return true;
    }
    if (!refusal.empty())
        *error = where + " refused this machine: " + refusal;
    else if (connected)
        *error = where + " is not a Keldoran host (it did not answer as one)";
    else
        *error = "no Keldoran host answers at " + where;
    return false;
}

void JoinSession::Connect() {
    ENetAddress address{};
    address.host = hostAddress;
    address.port = request.port;
    peer = enet_host_connect(host, &address, 1, 0);
    helloSent = false;
    if (peer == nullptr) return;
    if (rejoining)
        enet_peer_timeout(peer, 0, AttemptMinimumMs, AttemptMaximumMs);
    else
        enet_peer_timeout(peer, 0, PeerTimeoutMinimumMs, PeerTimeoutMaximumMs);
}

void JoinSession::Pump(uint32_t waitMs) {
    if (host == nullptr) return;
    uint32_t started = NetClockMs();
    bool stalled = NoteStandStill(pumpedAt, 0);
    // A stop inside the network service shows in the first event after it.
    ServeEnetEvents(host, waitMs, [this, started, waitMs, &stalled](const ENetEvent& event) {
        stalled = NoteStandStill(started, waitMs) || stalled;
        switch (event.type) {
        case ENET_EVENT_TYPE_CONNECT: connected = true; break;
        case ENET_EVENT_TYPE_RECEIVE:
            received += event.packet->dataLength;
            Receive(event.packet->data, event.packet->dataLength);
            break;
        case ENET_EVENT_TYPE_DISCONNECT:
            connected = false;
            peer = nullptr;
            Lost();
            break;
        case ENET_EVENT_TYPE_NONE: break;
        }
    });
    stalled = NoteStandStill(started, waitMs) || stalled;
    // The host has likely given up on a machine that stood still this long,
    // and the old connection would take another timeout to notice: start afresh.
    if (stalled && stoodStillMs >= PeerTimeoutMinimumMs && peer != nullptr && number != 0 && !rejoining) {
        enet_peer_reset(peer);
        peer = nullptr;
        connected = false;
        Lost();
    }
    uint32_t now = NetClockMs();
    if (rejoining && !Ended()) {
        if (now - lostAt >= request.rejoinMs) {
            End(LostByStall()
                    ? "this machine lost the connection to the host at " + where + " and could not get back in"
                    : "the host at " + where + " went away");
        } else if (peer == nullptr) {
            Connect();
        }
    }
    TellSilence(now);
    pumpedAt = NetClockMs();
}

// True (and the stall noted) when more than allowedMs and StandStillMs have
// passed since since: this machine stood still in between.
bool JoinSession::NoteStandStill(uint32_t since, uint32_t allowedMs) {
    uint32_t now = NetClockMs();
    if (since == 0 || now - since < allowedMs + StandStillMs) return false;
    stoodStillMs = now - since - allowedMs;
    stoodStillUntil = now;
    return true;
}

bool JoinSession::LostByStall() const { return stoodStillUntil != 0 && lostAt - stoodStillUntil < StallCausesLossMs; }

void JoinSession::Receive(const uint8_t* data, size_t size) {
    NetMessage message;
    if (!ReadNetMessage(data, size, &message)) {
        ++malformed;
        return;
    }
    bool seated = number != 0 && !rejoining;
    switch (message.type) {
    case NetMessageType::Challenge: {
        if (seated || helloSent || peer == nullptr) break;
        HelloFields hello;
        hello.version = request.version;
        hello.token = token;
        hello.resume = streamed;
        hello.proof = PasswordProof(request.password, message.challenge);
        SendReliable(peer, HelloPacket(hello));
        enet_host_flush(host);
        helloSent = true;
        return;
    }
    case NetMessageType::Welcome:
        if (seated || !helloSent) break;
        Welcomed(message);
        return;
    case NetMessageType::Refuse:
        if (seated && message.reason == RefuseReason::StreamLost) {
            End("the host at " + where +
                " cannot send this machine the rest of its game: " + RefuseText(message.reason));
            return;
        }
        if (seated) break;
        refusal = RefuseText(message.reason);
        if (message.reason == RefuseReason::OtherVersion)
            refusal += " (network version " + std::to_string(message.hello.version) + ", this machine " +
                       std::to_string(NetVersion) + ")";
        if (rejoining) End(where + " did not take this machine back: " + refusal);
        return;
    case NetMessageType::Stream:
        if (!seated || streamComplete) break;
        streamed += message.size;
        streamSink(message.bytes, message.size, streamContext);
        return;
    case NetMessageType::End:
        if (!seated) break;
        streamComplete = true;
        return;
    case NetMessageType::Hello:
    case NetMessageType::Keys: break;
    }
    ++malformed;  // well formed, but not what a host sends at this point
}

void JoinSession::Welcomed(const NetMessage& message) {
    if (!rejoining) {
        number = message.machine;
        player = message.player;
        token = message.token;
        receivedAt = NetClockMs();
        return;
    }
    rejoining = false;
    silent = false;
    receivedAt = NetClockMs();
    enet_peer_timeout(peer, 0, PeerTimeoutMinimumMs, PeerTimeoutMaximumMs);
    NetReport("connected again: You are player " + std::to_string(player));
}

// The connection is gone: the end of the game, or a loss to ride out.
void JoinSession::Lost() {
    if (Ended()) return;
    if (streamComplete) return End("the host's game has ended");
    if (rejoining) return;  // an attempt gave up; Pump starts the next
    // Dropped before the welcome and not refused: the host's handshake limit
    // passed while this machine's hello was lost on the way and sent again.
    // Start connects again while its time lasts.
    if (number == 0 && refusal.empty()) return;
    if (number == 0 || request.rejoinMs == 0) return End("the host at " + where + " went away");
    rejoining = true;
    lostAt = NetClockMs();
    NetReport((LostByStall() ? "this machine stood still for " + std::to_string(stoodStillMs / 1000) +
                                   " s and lost the connection to the host at " + where
                             : "lost the connection to the host at " + where) +
              ": reconnecting...");
}

// Silence without a lost connection: an outage ENet may still ride out.
void JoinSession::TellSilence(uint32_t now) {
    if (received != receivedBefore) {
        receivedBefore = received;
        receivedAt = now;
        if (silent && !rejoining) NetReport("connected again");
        silent = false;
    } else if (!silent && !rejoining && number != 0 && !Ended() && now - receivedAt >= SilenceMs) {
        silent = true;
        NetReport("nothing from the host for " + std::to_string(SilenceMs / 1000) + " s: reconnecting...");
    }
}

void JoinSession::End(const std::string& reason) {
    if (endReason.empty()) endReason = reason;
    rejoining = false;
}

void JoinSession::SendKeys(const NetKey* keys, size_t count) {
    if (!connected || number == 0 || rejoining) return;
    while (count > 0) {
        size_t part = count < size_t(KeyboardQueueSize) ? count : size_t(KeyboardQueueSize);
        SendReliable(peer, KeysPacket(keys, part));
        keys += part;
        count -= part;
    }
    enet_host_flush(host);
}

uint32_t JoinSession::RoundTripMs() const { return peer != nullptr ? peer->roundTripTime : 0; }

JoinSession::Traffic JoinSession::WireTraffic() const {
    if (host == nullptr) return {};
    return {host->totalSentPackets, host->totalSentData, host->totalReceivedPackets, host->totalReceivedData};
}

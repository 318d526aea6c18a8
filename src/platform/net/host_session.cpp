#include "platform/net/host_session.h"

#include <algorithm>
#include <cstring>

#include "platform/net/enet_events.h"
#include "platform/net/enet_library.h"
#include "platform/net/fair_delay.h"
#include "platform/net/password.h"
#include "platform/net/protocol.h"

namespace {

// Room beyond MaxJoined, so that machines can be told why they are refused
// and half-open connections (dropped after HelloTimeoutMs) lock nobody out.
constexpr size_t SpareSlots = 8;
// A connection that has not said Hello by then is not a Keldoran machine.
constexpr uint32_t HelloTimeoutMs = 1000;
// A refused machine has this long to take its refusal and go; one that does
// not (ENet would wait out its timeout) loses its slot anyway.
constexpr uint32_t RefusedLingerMs = 2000;
// ENet's limit is for both ways: the largest stream packet, far below ENet's
// default of 32 MB that a stranger could make this host gather.
constexpr size_t LargestPacket = MaxStreamBytes + 1;
constexpr size_t LargestWaitingData = 4 * LargestPacket;
// How long Finish waits for acknowledgements between its packets.
constexpr uint32_t FinishStepMs = 5;

// A stream packet that ENet no longer holds (acknowledged, or its machine gone).
void StreamPacketFreed(ENetPacket* packet) {
    auto* inFlight = static_cast<size_t*>(packet->userData);
    *inFlight -= std::min(*inFlight, packet->dataLength);
}

// "machine 1 (player 2)", as the console names a joined machine.
std::string SeatName(int number, int player) {
    return "machine " + std::to_string(number) + " (player " + std::to_string(player) + ")";
}

std::string AddressOf(const ENetPeer* peer) {
    char name[64];
    if (enet_address_get_host_ip(&peer->address, name, sizeof name) != 0) return "?";
    return name;
}

}  // namespace

HostSession::~HostSession() {
    if (host != nullptr) enet_host_destroy(host);
}

bool HostSession::Start(uint16_t wantedPort, const std::string& sessionPassword, KeySink keys, void* context,
                        std::string* error) {
    if (!StartEnet(error)) return false;
    ENetAddress address{};
    address.host = ENET_HOST_ANY;
    address.port = wantedPort;
    host = enet_host_create(&address, MaxJoined + SpareSlots, 1, 0, 0);
    if (host == nullptr) {
        *error =
            "cannot take port " + std::to_string(wantedPort) + " for network play (is another game hosting there?)";
        return false;
    }
    host->maximumPacketSize = LargestPacket;
    // Joined machines send keystrokes only: no peer gets ENet to hold more for us.
    host->maximumWaitingData = LargestWaitingData;
    machines.assign(host->peerCount, Machine{});
    keySink = keys;
    keyContext = context;
    password = sessionPassword;
    port = enet_socket_get_address(host->socket, &address) == 0 ? address.port : wantedPort;
    NetReport("hosting network play on port " + std::to_string(port));
    return true;
}

int HostSession::Socket() const { return host != nullptr ? int(host->socket) : -1; }

HostSession::Machine& HostSession::Of(ENetPeer* peer) { return machines[size_t(peer - host->peers)]; }

void HostSession::Pump(uint32_t waitMs) {
    if (host == nullptr) return;
    ServeEnetEvents(host, waitMs, [this](const ENetEvent& event) {
        switch (event.type) {
        case ENET_EVENT_TYPE_CONNECT: {
            Machine& machine = Of(event.peer);
            machine = Machine{};
            machine.connected = true;
            machine.connectedAt = machine.tokensAt = NetClockMs();
            machine.challenge = NewChallenge();
            enet_peer_timeout(event.peer, 0, PeerTimeoutMinimumMs, PeerTimeoutMaximumMs);
            SendReliable(event.peer, ChallengePacket(machine.challenge));
            break;
        }
        case ENET_EVENT_TYPE_RECEIVE: Receive(event.peer, event.packet->data, event.packet->dataLength); break;
        case ENET_EVENT_TYPE_DISCONNECT: Leave(event.peer, event.data); break;
        case ENET_EVENT_TYPE_NONE: break;
        }
    });
    DropSilentStrangers();
    std::string freed = seats.Expire(NetClockMs());
    if (!freed.empty()) NetReport("no machine came back for " + freed + ": the seat is free again");
    HandOnKeys();
    enet_host_flush(host);
}

void HostSession::SendFrame() {
    if (host == nullptr) return;
    TellLostStream();
    for (size_t i = 0; i < machines.size(); ++i)
        if (machines[i].number != 0) SendStream(&host->peers[i]);
    enet_host_flush(host);
}

void HostSession::Receive(ENetPeer* peer, const uint8_t* data, size_t size) {
    Machine& machine = Of(peer);
    NetMessage message;
    if (!machine.connected || !ReadNetMessage(data, size, &message)) {
        ++malformed;
        return;
    }
    if (machine.number == 0) {
        if (message.type == NetMessageType::Hello)
            Admit(peer, message.hello);
        else
            Refuse(peer, RefuseReason::NotKeldoran, "it did not say Hello");
        return;
    }
    if (message.type != NetMessageType::Keys) {
        ++malformed;
        return;
    }
    TakeKeys(&machine, message.keys);
}

void HostSession::TakeKeys(Machine* machine, const std::vector<NetKey>& keys) {
    for (const NetKey& key : keys) {
        if (machine->keys.size() >= KeysWaiting) break;  // a flood's rest is dropped
        machine->keys.push_back(key);
        machine->keysCameAt.push_back(NetClockMs());
    }
}

void HostSession::HandOnKeys() {
    uint32_t now = NetClockMs(), delay = KeyDelayMs();
    // The oldest key of machine i has been held its part of the delay.
    auto due = [&](size_t i) {
        const Machine& machine = machines[i];
        return !machine.keys.empty() &&
               JoinedKeyDue(now, machine.keysCameAt.front(), host->peers[i].roundTripTime, delay);
    };
    for (Machine& machine : machines) {
        machine.keyTokens = std::min(KeyBurst, machine.keyTokens + (now - machine.tokensAt) * KeysPerSecond / 1000);
        machine.tokensAt = now;
    }
    for (bool handed = true; handed;) {
        handed = false;
        for (size_t n = 0; n < machines.size(); ++n) {
            size_t at = (nextKeys + n) % machines.size();
            Machine& machine = machines[at];
            if (!due(at) || machine.keyTokens < 1) continue;
            if (!keySink(machine.keys.front(), machine.player, keyContext)) return;
            machine.keys.pop_front();
            machine.keysCameAt.pop_front();
            machine.keyTokens -= 1;
            handed = true;
        }
        nextKeys = (nextKeys + 1) % machines.size();
    }
}

void HostSession::Admit(ENetPeer* peer, const HelloFields& hello) {
    if (hello.version != NetVersion)
        return Refuse(
            peer, RefuseReason::OtherVersion,
            "it runs network version " + std::to_string(hello.version) + ", this host " + std::to_string(NetVersion));
    // Without a password every proof is taken; the proof is checked in full
    // either way, so that its time tells nothing.
    bool proven = SameProof(hello.proof, PasswordProof(password, Of(peer).challenge));
    if (!password.empty() && !proven) return Refuse(peer, RefuseReason::WrongPassword, "wrong or missing password");
    if (hello.resume > (stream != nullptr ? stream->Size() : 0))
        return Refuse(peer, RefuseReason::NotKeldoran, "it has more than was sent");
    if (stream != nullptr && hello.resume < stream->FirstReadable())
        return Refuse(peer, RefuseReason::StreamLost,
                      std::string("it needs ") +
                          (hello.resume == 0 ? "the game from its start" : "older parts of the game") +
                          ", which this host lost with its temporary copy");
    TakeRoundTrip(peer);
    if (!Seat(peer, hello)) return;
    Machine& machine = Of(peer);
    std::string seat = SeatName(machine.number, machine.player);
    if (hello.token != 0)
        NetReport(seat + " is back from " + AddressOf(peer));
    else
        NetReport("machine " + std::to_string(machine.number) + " joined from " + AddressOf(peer) + " as player " +
                  std::to_string(machine.player) + "; " + Status());
}

// Gives the machine its seat: its old one for a token, else a free one.
bool HostSession::Seat(ENetPeer* peer, const HelloFields& hello) {
    uint64_t token = hello.token != 0 ? hello.token : NewSeatToken();
    int player = hello.token != 0 ? seats.Return(token) : seats.Give(token);
    if (player == 0) {
        if (hello.token != 0) {
            Refuse(peer, RefuseReason::SeatGone, "its seat was not kept (it came back too late)");
        } else {
            Refuse(peer, RefuseReason::Full, std::to_string(MaxJoined) + " machines have joined already");
        }
        return false;
    }
    // The old connection of a machine that came back before this host saw it go.
    for (size_t i = 0; i < machines.size(); ++i) {
        if (machines[i].player != player || &host->peers[i] == peer) continue;
        enet_peer_reset(&host->peers[i]);
        machines[i] = Machine{};
    }
    Machine& machine = Of(peer);
    machine.player = player;
    machine.number = player - 1;
    machine.sent = size_t(hello.resume);
    SendReliable(peer, WelcomePacket(uint8_t(machine.number), uint8_t(player), token));
    return true;
}

void HostSession::Refuse(ENetPeer* peer, RefuseReason reason, const std::string& why) {
    NetReport("refused " + AddressOf(peer) + ": " + why);
    SendReliable(peer, RefusePacket(reason));
    enet_peer_disconnect_later(peer, 0);
    Machine& machine = Of(peer);
    machine.connected = false;
    machine.refusedAt = std::max<uint32_t>(1, NetClockMs());
}

void HostSession::Leave(ENetPeer* peer, uint32_t data) {
    Machine& machine = Of(peer);
    if (machine.number != 0) {
        std::string seat = SeatName(machine.number, machine.player);
        if (data == LeavingForGood) {
            seats.Free(machine.player);
            NetReport(seat + " left; the game goes on");
        } else {
            seats.Away(machine.player, NetClockMs());
            NetReport(seat + " lost its connection; the game goes on, and its seat is kept for " +
                      std::to_string(SeatTable::KeptMs / 1000) + " s");
        }
    }
    machine = Machine{};
}

// ENet starts from a guess of half a second and, unless its first sample is
// taken as it is (not always: it depends on what the peer's first packets
// were), comes down to the true round trip over many acknowledgements; the
// fair delay would hold the host's keys at its longest meanwhile. The
// challenge went out at connect and the Hello answers it: one round trip,
// measured (with the joined machine's time to answer, so ENet's own figure
// stays when it is lower).
void HostSession::TakeRoundTrip(ENetPeer* peer) {
    uint32_t measured = std::max<uint32_t>(1, NetClockMs() - Of(peer).connectedAt);
    if (measured >= peer->roundTripTime) return;
    peer->roundTripTime = peer->lastRoundTripTime = measured;
    peer->roundTripTimeVariance = (measured + 1) / 2;
}

void HostSession::SendStream(ENetPeer* peer) {
    Machine& machine = Of(peer);
    size_t size = stream != nullptr ? std::min(MaxStreamBytes, stream->Size() - machine.sent) : 0;
    if (size == 0 || machine.inFlight >= MaxBytesInFlight) return;
    std::vector<uint8_t> part(size);
    if (!stream->CopyOut(machine.sent, size, part.data())) return LoseStream(peer);
    std::vector<uint8_t> bytes = StreamPacket(part.data(), size);
    ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE);
    if (packet == nullptr) return;
    packet->userData = &machine.inFlight;
    packet->freeCallback = StreamPacketFreed;
    machine.inFlight += packet->dataLength;
    if (enet_peer_send(peer, 0, packet) != 0) {
        enet_packet_destroy(packet);
        return;
    }
    machine.sent += size;
    ++streamPackets;
}

// The machine needs bytes this host no longer has: it cannot follow the game.
void HostSession::LoseStream(ENetPeer* peer) {
    Machine& machine = Of(peer);
    std::string seat = SeatName(machine.number, machine.player);
    seats.Free(machine.player);
    machine = Machine{};
    Refuse(peer, RefuseReason::StreamLost,
           seat + " cannot be sent the rest of the game: this host lost it with its temporary copy");
}

// The older part of the stream is lost once; the game goes on without it.
void HostSession::TellLostStream() {
    if (stream == nullptr || stream->SpillError() == 0 || lostStreamTold) return;
    lostStreamTold = true;
    NetReport(std::string("cannot keep the start of the game for machines that join later (writing a temporary "
                          "file failed: ") +
              std::strerror(stream->SpillError()) +
              "); the game goes on, and machines that would need the lost part are refused");
}

bool HostSession::AllSent() const {
    return std::all_of(machines.begin(), machines.end(), [this](const Machine& m) {
        return m.number == 0 || stream == nullptr || m.sent == stream->Size();
    });
}

void HostSession::DropSilentStrangers() {
    uint32_t now = NetClockMs();
    for (size_t i = 0; i < machines.size(); ++i) {
        Machine& machine = machines[i];
        bool silent = machine.connected && machine.number == 0 && now - machine.connectedAt > HelloTimeoutMs;
        bool lingering = machine.refusedAt != 0 && now - machine.refusedAt > RefusedLingerMs;
        if (silent || lingering) {
            enet_peer_disconnect_now(&host->peers[i], 0);
            machine = Machine{};
        }
    }
}

void HostSession::Finish(uint32_t timeoutMs) {
    if (host == nullptr) return;
    // The rest of the stream as fast as the machines take it; End only to
    // those that have it all (the others learn that the host went away).
    uint32_t start = NetClockMs();
    for (Pump(); !AllSent() && NetClockMs() - start < timeoutMs; Pump(FinishStepMs)) SendFrame();
    for (size_t i = 0; i < machines.size(); ++i) {
        if (machines[i].number == 0) continue;
        if (stream == nullptr || machines[i].sent == stream->Size()) SendReliable(&host->peers[i], EndPacket());
        enet_peer_disconnect_later(&host->peers[i], 0);
    }
    // Wait until every machine has taken the end of the stream.
    while (JoinedCount() > 0 && NetClockMs() - start < timeoutMs)
        ServeEnetEvents(host, 10, [this](const ENetEvent& event) {
            if (event.type == ENET_EVENT_TYPE_DISCONNECT) Of(event.peer) = Machine{};
        });
    enet_host_destroy(host);
    host = nullptr;
}

uint32_t HostSession::KeyDelayMs() const {
    std::vector<uint32_t> roundTrips;
    for (size_t i = 0; i < machines.size(); ++i)
        if (machines[i].number != 0) roundTrips.push_back(host->peers[i].roundTripTime);
    return FairDelayMs(roundTrips);
}

int HostSession::JoinedCount() const {
    return int(std::count_if(machines.begin(), machines.end(), [](const Machine& m) { return m.number != 0; }));
}

std::vector<HostSession::JoinedMachine> HostSession::Joined() const {
    std::vector<JoinedMachine> joined;
    for (int number = 1; number <= MaxJoined; ++number)
        for (size_t i = 0; i < machines.size(); ++i)
            if (machines[i].number == number)
                joined.push_back(
                    {number, machines[i].player, AddressOf(&host->peers[i]), host->peers[i].roundTripTime});
    return joined;
}

std::string HostSession::Status() const {
    std::string text;
    for (const JoinedMachine& machine : Joined())
        text += (text.empty() ? "" : ", ") + std::string("player ") + std::to_string(machine.player) + ": machine " +
                std::to_string(machine.number) + " " + machine.address + " " + std::to_string(machine.roundTripMs) +
                " ms";
    return text.empty() ? "no machine joined" : "joined: " + text;
}

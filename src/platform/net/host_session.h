// The hosting end of network play: takes up to MaxJoined machines (with the
// session password, when there is one), gives each a seat, streams each the
// journal from the start, or from where a returning machine stopped (one
// copy, the journal's own, read where each machine has got to), and hands the
// keys they send to a sink with the player of their seat (the key queue in
// the game).
#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/journal/byte_chunks.h"
#include "platform/keyboard.h"
#include "platform/net/protocol.h"
#include "platform/net/seats.h"

struct _ENetHost;
struct _ENetPeer;

class HostSession {
  public:
    // Takes a key of the machine that plays player, or refuses it while the
    // game has no room (it is offered again later).
    using KeySink = bool (*)(const NetKey& key, int player, void* context);
    // Each machine's keys wait in a queue of their own (up to KeysWaiting;
    // more are dropped) and are handed on in turn, one machine's at a time,
    // at most KeysPerSecond a second each after a burst of KeyBurst: about
    // what a person types, so a flood from one costs the others nothing.
    // A machine's keys are also held, on top of the half of its round trip
    // they took to come, until KeyDelayMs() after they were typed less the
    // half of the round trip their picture takes to go back: every machine's
    // keys then act the same time after they were typed (fair_delay.h).
    static constexpr double KeysPerSecond = 20;
    static constexpr double KeyBurst = 10;
    static constexpr size_t KeysWaiting = 16;

    HostSession() = default;
    HostSession(const HostSession&) = delete;
    HostSession& operator=(const HostSession&) = delete;
    ~HostSession();

    // Listens on every interface at port (0: any free port, see Port()); an
    // empty password lets every machine in. False with *error when it cannot.
    bool Start(uint16_t port, const std::string& password, KeySink keys, void* context, std::string* error);
    // The port it listens on, once started.
    uint16_t Port() const { return port; }
    // The socket it listens on (-1 before Start), for a sleep to wake at its data.
    int Socket() const;
    // What the machines are sent: bytes that only grow, owned by the caller
    // (the journal's), read at each SendFrame. A machine that needs bytes
    // the stream has lost (its spill file failed) is refused.
    void StreamFrom(const ByteChunks* bytes) { stream = bytes; }
    // Serves the network: handshakes, keys, departures. waitMs > 0 waits
    // that long for something to arrive when nothing has.
    void Pump(uint32_t waitMs = 0);
    // Once a frame: at most one packet to each machine with what it has not
    // had of the stream (up to MaxStreamBytes), while less than
    // MaxBytesInFlight of its packets wait for its acknowledgement. A late
    // joiner thus catches up packet by packet, frame by frame, and a machine
    // that takes nothing holds no more than that in this host's memory.
    static constexpr size_t MaxBytesInFlight = 2 * MaxStreamBytes;
    void SendFrame();
    // The game has ended: the rest of the stream and End go out to every
    // machine, waiting up to timeoutMs for them to take it.
    void Finish(uint32_t timeoutMs);

    int JoinedCount() const;
    // Connections it takes at once: more than MaxJoined, so that machines can
    // be told why they are refused and strangers lock nobody out.
    size_t Slots() const { return machines.size(); }
    // True while a connected joined machine plays player (not while it is
    // away and its seat kept: the host may stand in for it meanwhile).
    bool SeatPresent(int player) const { return seats.Present(player); }
    // The fair delay for the joined machines' round trips (0: none joined).
    uint32_t KeyDelayMs() const;
    uint64_t MalformedPackets() const { return malformed; }
    uint64_t StreamPacketsSent() const { return streamPackets; }
    // "player 2: machine 1 127.0.0.1 12 ms, ..." or "no machine joined".
    std::string Status() const;
    // The joined machines by number: number, player, address, round trip.
    struct JoinedMachine {
        int number;
        int player;
        std::string address;
        uint32_t roundTripMs;
    };
    std::vector<JoinedMachine> Joined() const;

  private:
    // One per ENet peer slot, at the same index.
    struct Machine {
        bool connected = false;
        int number = 0;  // 1..MaxJoined once welcomed
        int player = 0;  // its seat, number + 1
        Challenge challenge{};
        uint32_t connectedAt = 0;         // ENet milliseconds
        uint32_t refusedAt = 0;           // ENet milliseconds; 0 while not refused
        size_t sent = 0;                  // stream offset it has had up to (a returning machine's from its Hello)
        size_t inFlight = 0;              // of those, in packets not acknowledged yet
        std::deque<NetKey> keys;          // sent, not taken yet
        std::deque<uint32_t> keysCameAt;  // when each came (ENet milliseconds)
        double keyTokens = KeyBurst;
        uint32_t tokensAt = 0;  // ENet milliseconds
    };
    void TakeKeys(Machine* machine, const std::vector<NetKey>& keys);
    void HandOnKeys();

    void Receive(_ENetPeer* peer, const uint8_t* data, size_t size);
    void Admit(_ENetPeer* peer, const HelloFields& hello);
    bool Seat(_ENetPeer* peer, const HelloFields& hello);
    void Refuse(_ENetPeer* peer, RefuseReason reason, const std::string& why);
    void Leave(_ENetPeer* peer, uint32_t data);
    void TakeRoundTrip(_ENetPeer* peer);
    void SendStream(_ENetPeer* peer);
    void LoseStream(_ENetPeer* peer);
    void TellLostStream();
    bool AllSent() const;
    void DropSilentStrangers();
    Machine& Of(_ENetPeer* peer);

    _ENetHost* host = nullptr;
    uint16_t port = 0;
    KeySink keySink = nullptr;
    void* keyContext = nullptr;
    const ByteChunks* stream = nullptr;
    std::vector<Machine> machines;  // never resized after Start: packets in flight point into it
    SeatTable seats;
    std::string password;
    uint64_t malformed = 0;
    uint64_t streamPackets = 0;
    bool lostStreamTold = false;
    size_t nextKeys = 0;  // the machine whose keys go first next time
};

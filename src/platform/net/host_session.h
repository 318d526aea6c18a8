// The hosting end of network play: takes up to MaxJoined machines (with the
// session password, when there is one), gives each a seat, sends each the
// whole journal from the start (or from where a returning machine stopped)
// and then every byte as it is written, and hands the keys they send to a
// sink with the player of their seat (the key queue in the game).
#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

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
    // More journal bytes: kept for machines that join later, sent at the next Pump.
    void Stream(const uint8_t* bytes, size_t size);
    // Serves the network: handshakes, keys, departures, and sends what Stream
    // gathered. waitMs > 0 waits that long for something to arrive when
    // nothing has.
    void Pump(uint32_t waitMs = 0);
    // The game has ended: the rest of the stream and End go out to every
    // machine, waiting up to timeoutMs for them to take it.
    void Finish(uint32_t timeoutMs);

    int JoinedCount() const;
    // True while a connected joined machine plays player (not while it is
    // away and its seat kept: the host may stand in for it meanwhile).
    bool SeatPresent(int player) const { return seats.Present(player); }
    uint64_t MalformedPackets() const { return malformed; }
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
        uint32_t connectedAt = 0;  // ENet milliseconds
        size_t sent = 0;           // journal bytes sent to it so far
        std::deque<NetKey> keys;   // sent, not taken yet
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
    void SendStream(_ENetPeer* peer);
    void DropSilentStrangers();
    Machine& Of(_ENetPeer* peer);

    _ENetHost* host = nullptr;
    uint16_t port = 0;
    KeySink keySink = nullptr;
    void* keyContext = nullptr;
    std::vector<uint8_t> journal;
    std::vector<Machine> machines;
    SeatTable seats;
    std::string password;
    uint64_t malformed = 0;
    size_t nextKeys = 0;  // the machine whose keys go first next time
};

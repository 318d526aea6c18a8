// The hosting end of network play: takes up to MaxJoined machines, sends each
// the whole journal from the start and then every byte as it is written, and
// hands the keystrokes they send to a sink (the key queue in the game).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/keyboard.h"

struct _ENetHost;
struct _ENetPeer;

class HostSession {
  public:
    using KeySink = void (*)(Keystroke key, void* context);

    HostSession() = default;
    HostSession(const HostSession&) = delete;
    HostSession& operator=(const HostSession&) = delete;
    ~HostSession();

    // Listens on every interface at port (0: any free port, see Port());
    // false with *error when it cannot.
    bool Start(uint16_t port, KeySink keys, void* context, std::string* error);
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
    uint64_t MalformedPackets() const { return malformed; }
    // "machine 1 127.0.0.1 12 ms, ..." or "no machine joined".
    std::string Status() const;

  private:
    // One per ENet peer slot, at the same index.
    struct Machine {
        bool connected = false;
        int number = 0;            // 1..MaxJoined once welcomed
        uint32_t connectedAt = 0;  // ENet milliseconds
        size_t sent = 0;           // journal bytes sent to it so far
    };

    void Receive(_ENetPeer* peer, const uint8_t* data, size_t size);
    void Admit(_ENetPeer* peer, uint16_t version);
    void Refuse(_ENetPeer* peer, uint8_t reason);
    void Leave(_ENetPeer* peer);
    void SendStream(_ENetPeer* peer);
    void DropSilentStrangers();
    Machine& Of(_ENetPeer* peer);

    _ENetHost* host = nullptr;
    uint16_t port = 0;
    KeySink keySink = nullptr;
    void* keyContext = nullptr;
    std::vector<uint8_t> journal;
    std::vector<Machine> machines;
    uint64_t malformed = 0;
};

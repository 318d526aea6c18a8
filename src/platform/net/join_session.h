// The joining end of network play: connects to a host, hands the journal
// stream it receives to a sink, sends the local keystrokes, and says why the
// session ended.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/keyboard.h"
#include "platform/net/protocol.h"

struct _ENetHost;
struct _ENetPeer;

class JoinSession {
  public:
    using StreamSink = void (*)(const uint8_t* bytes, size_t size, void* context);

    JoinSession() = default;
    JoinSession(const JoinSession&) = delete;
    JoinSession& operator=(const JoinSession&) = delete;
    ~JoinSession();

    // Connects and waits (up to timeoutMs) until the host has welcomed or
    // refused this machine. False with *error saying why it cannot play.
    // version is another than NetVersion only in tests.
    bool Start(const std::string& hostName, uint16_t port, StreamSink stream, void* context, uint32_t timeoutMs,
               std::string* error, uint16_t version = NetVersion);
    // Serves the network without waiting; waitMs > 0 waits that long for
    // something to arrive when nothing has.
    void Pump(uint32_t waitMs = 0);
    void SendKeys(const Keystroke* keys, size_t count);

    // After the host ended the game or went away: why, for the player.
    bool Ended() const { return !endReason.empty(); }
    const std::string& EndReason() const { return endReason; }
    bool StreamComplete() const { return streamComplete; }
    int Number() const { return number; }
    uint64_t MalformedPackets() const { return malformed; }
    uint32_t RoundTripMs() const;
    uint64_t BytesReceived() const { return received; }
    // What this end put on and took off the wire so far: datagrams and bytes
    // (ENet's headers and acknowledgements included).
    struct Traffic {
        uint64_t sentPackets = 0, sentBytes = 0, receivedPackets = 0, receivedBytes = 0;
    };
    Traffic WireTraffic() const;

  private:
    void Receive(const uint8_t* data, size_t size);
    void End(const std::string& reason);

    _ENetHost* host = nullptr;
    _ENetPeer* peer = nullptr;
    std::string where;  // HOST:PORT as given, for messages
    StreamSink streamSink = nullptr;
    void* streamContext = nullptr;
    bool connected = false;
    int number = 0;
    std::string refusal;
    std::string endReason;
    bool streamComplete = false;
    uint64_t malformed = 0;
    uint64_t received = 0;
};

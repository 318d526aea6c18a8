// The joining end of network play: connects to a host, proves the session
// password, hands the journal stream it receives to a sink, sends the local
// keys, says why the session ended, and after a lost connection connects
// again on its own (for up to rejoinMs) to take its seat back.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/net/protocol.h"

struct _ENetHost;
struct _ENetPeer;

// How long a joined machine tries to get back into the game after losing
// the connection (the host keeps its seat as long).
constexpr uint32_t RejoinWindowMs = 60000;

struct JoinRequest {
    std::string hostName;
    uint16_t port = DefaultNetPort;
    std::string password;
    uint32_t timeoutMs = 10000;  // for the first welcome
    uint32_t rejoinMs = RejoinWindowMs;
    uint16_t version = NetVersion;  // another only in tests
};

class JoinSession {
  public:
    using StreamSink = void (*)(const uint8_t* bytes, size_t size, void* context);

    JoinSession() = default;
    JoinSession(const JoinSession&) = delete;
    JoinSession& operator=(const JoinSession&) = delete;
    // Leaves the game for good: the host frees the seat at once.
    ~JoinSession();

    // Connects and waits until the host has welcomed or refused this
    // machine. False with *error saying why it cannot play.
    bool Start(const JoinRequest& request, StreamSink stream, void* context, std::string* error);
    // Serves the network without waiting; waitMs > 0 waits that long for
    // something to arrive when nothing has.
    void Pump(uint32_t waitMs = 0);
    void SendKeys(const NetKey* keys, size_t count);

    // After the host ended the game or went away: why, for the player.
    bool Ended() const { return !endReason.empty(); }
    const std::string& EndReason() const { return endReason; }
    bool StreamComplete() const { return streamComplete; }
    int Number() const { return number; }
    int Player() const { return player; }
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
    void Connect();
    void Receive(const uint8_t* data, size_t size);
    void Welcomed(const NetMessage& message);
    void Lost();
    bool NoteStandStill(uint32_t since, uint32_t allowedMs);
    bool LostByStall() const;
    void TellSilence(uint32_t now);
    void End(const std::string& reason);

    _ENetHost* host = nullptr;
    _ENetPeer* peer = nullptr;
    JoinRequest request;
    std::string where;  // HOST:PORT as given, for messages
    uint32_t hostAddress = 0;
    StreamSink streamSink = nullptr;
    void* streamContext = nullptr;
    bool connected = false;
    bool helloSent = false;  // on this connection
    int number = 0;
    int player = 0;
    uint64_t token = 0;
    uint64_t streamed = 0;  // stream bytes handed to the sink
    std::string refusal;
    std::string endReason;
    bool streamComplete = false;
    uint64_t malformed = 0;
    uint64_t received = 0;
    // Outages and the machine's own stalls, for what it tells the player.
    bool rejoining = false;
    uint32_t lostAt = 0;
    uint32_t pumpedAt = 0;
    uint32_t stoodStillUntil = 0, stoodStillMs = 0;
    uint64_t receivedBefore = 0;
    uint32_t receivedAt = 0;
    bool silent = false;
};

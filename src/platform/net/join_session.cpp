#include "platform/net/join_session.h"

#include "platform/net/enet_events.h"
#include "platform/net/enet_library.h"

namespace {

// The stream arrives in packets of at most MaxStreamBytes and a type byte;
// nothing bigger is taken from the host (ENet's default is 32 MB).
constexpr size_t LargestPacketFromHost = MaxStreamBytes + 1;

}  // namespace

JoinSession::~JoinSession() {
    if (host == nullptr) return;
    if (peer != nullptr && connected) {
        enet_peer_disconnect_now(peer, 0);
        enet_host_flush(host);
    }
    enet_host_destroy(host);
}

bool JoinSession::Start(const std::string& hostName, uint16_t port, StreamSink stream, void* context,
                        uint32_t timeoutMs, std::string* error, uint16_t version) {
    where = hostName + ":" + std::to_string(port);
    if (!StartEnet(error)) return false;
    ENetAddress address{};
    if (enet_address_set_host(&address, hostName.c_str()) != 0) {
        *error = "cannot find the host " + hostName;
        return false;
    }
    address.port = port;
    host = enet_host_create(nullptr, 1, 1, 0, 0);
    if (host == nullptr) {
        *error = "cannot open a network connection";
        return false;
    }
    host->maximumPacketSize = LargestPacketFromHost;
    peer = enet_host_connect(host, &address, 1, 0);
    if (peer == nullptr) {
        *error = "cannot open a network connection";
        return false;
    }
    enet_peer_timeout(peer, 0, PeerTimeoutMinimumMs, PeerTimeoutMaximumMs);
    streamSink = stream;
    streamContext = context;
    uint32_t start = NetClockMs();
    while (number == 0 && !Ended() && NetClockMs() - start < timeoutMs) {
        Pump(10);
        if (connected && version != 0) {
            SendReliable(peer, HelloPacket(version));
            enet_host_flush(host);
            version = 0;  // said once
        }
    }
    if (number != 0) {
        NetReport("joined the game at " + where + " as machine " + std::to_string(number));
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

void JoinSession::Pump(uint32_t waitMs) {
    if (host == nullptr) return;
    ServeEnetEvents(host, waitMs, [this](const ENetEvent& event) {
        switch (event.type) {
        case ENET_EVENT_TYPE_CONNECT: connected = true; break;
        case ENET_EVENT_TYPE_RECEIVE:
            received += event.packet->dataLength;
            Receive(event.packet->data, event.packet->dataLength);
            break;
        case ENET_EVENT_TYPE_DISCONNECT:
            connected = false;
            End(streamComplete ? "the host's game has ended" : "the host at " + where + " went away");
            break;
        case ENET_EVENT_TYPE_NONE: break;
        }
    });
}

void JoinSession::Receive(const uint8_t* data, size_t size) {
    NetMessage message;
    if (!ReadNetMessage(data, size, &message)) {
        ++malformed;
        return;
    }
    switch (message.type) {
    case NetMessageType::Welcome:
        if (number == 0) number = message.machine;
        return;
    case NetMessageType::Refuse:
        if (number != 0) break;
        refusal = RefuseText(message.reason);
        if (message.reason == RefuseReason::OtherVersion)
            refusal += " (network version " + std::to_string(message.version) + ", this machine " +
                       std::to_string(NetVersion) + ")";
        return;
    case NetMessageType::Stream:
        if (number == 0 || streamComplete) break;
        streamSink(message.bytes, message.size, streamContext);
        return;
    case NetMessageType::End:
        if (number == 0) break;
        streamComplete = true;
        return;
    case NetMessageType::Hello:
    case NetMessageType::Keys: break;
    }
    ++malformed;  // well formed, but not what a host sends at this point
}

void JoinSession::End(const std::string& reason) {
    if (endReason.empty()) endReason = reason;
}

void JoinSession::SendKeys(const Keystroke* keys, size_t count) {
    if (!connected || number == 0) return;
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

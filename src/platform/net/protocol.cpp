// Writing and reading the messages of network play.
#include "platform/net/protocol.h"

#include <cstring>

namespace {

constexpr char Magic[] = {'K', 'E', 'L', 'D', 'O', 'R', 'A', 'N'};
constexpr size_t HelloSize = 1 + sizeof Magic + 2;

uint16_t ReadU16(const uint8_t* at) { return static_cast<uint16_t>(at[0] | at[1] << 8); }

void WriteU16(uint8_t* at, uint16_t value) {
    at[0] = static_cast<uint8_t>(value & 0xFF);
    at[1] = static_cast<uint8_t>(value >> 8);
}

// The type byte and room for the payload.
std::vector<uint8_t> Start(NetMessageType type, size_t payload) {
    std::vector<uint8_t> packet(1 + payload);
    packet[0] = static_cast<uint8_t>(type);
    return packet;
}

bool ReadKeys(const uint8_t* data, size_t size, NetMessage* message) {
    size_t count = size - 1;
    if (count == 0 || count % 2 != 0 || count / 2 > KeyboardQueueSize) return false;
    message->keys.clear();
    for (size_t i = 1; i < size; i += 2) message->keys.push_back({data[i], data[i + 1]});
    return true;
}

}  // namespace

bool ReadNetMessage(const uint8_t* data, size_t size, NetMessage* message) {
    if (data == nullptr || size == 0) return false;
    message->type = static_cast<NetMessageType>(data[0]);
    switch (message->type) {
    case NetMessageType::Hello:
        if (size != HelloSize || std::memcmp(data + 1, Magic, sizeof Magic) != 0) return false;
        message->version = ReadU16(data + 1 + sizeof Magic);
        return true;
    case NetMessageType::Welcome:
        if (size != 2 || data[1] < 1 || data[1] > MaxJoined) return false;
        message->machine = data[1];
        return true;
    case NetMessageType::Refuse:
        if (size != 4 || data[1] < uint8_t(RefuseReason::OtherVersion) || data[1] > uint8_t(RefuseReason::NotKeldoran))
            return false;
        message->reason = static_cast<RefuseReason>(data[1]);
        message->version = ReadU16(data + 2);
        return true;
    case NetMessageType::Stream:
        if (size < 2 || size - 1 > MaxStreamBytes) return false;
        message->bytes = data + 1;
        message->size = size - 1;
        return true;
    case NetMessageType::Keys: return ReadKeys(data, size, message);
    case NetMessageType::End: return size == 1;
    }
    return false;
}

std::vector<uint8_t> HelloPacket(uint16_t version) {
    std::vector<uint8_t> packet = Start(NetMessageType::Hello, sizeof Magic + 2);
    std::memcpy(packet.data() + 1, Magic, sizeof Magic);
    WriteU16(packet.data() + 1 + sizeof Magic, version);
    return packet;
}

std::vector<uint8_t> WelcomePacket(uint8_t machine) {
    std::vector<uint8_t> packet = Start(NetMessageType::Welcome, 1);
    packet[1] = machine;
    return packet;
}

std::vector<uint8_t> RefusePacket(RefuseReason reason) {
    std::vector<uint8_t> packet = Start(NetMessageType::Refuse, 3);
    packet[1] = static_cast<uint8_t>(reason);
    WriteU16(packet.data() + 2, NetVersion);
    return packet;
}

std::vector<uint8_t> StreamPacket(const uint8_t* bytes, size_t size) {
    std::vector<uint8_t> packet = Start(NetMessageType::Stream, size);
    if (size > 0) std::memcpy(packet.data() + 1, bytes, size);
    return packet;
}

std::vector<uint8_t> KeysPacket(const Keystroke* keys, size_t count) {
    std::vector<uint8_t> packet = Start(NetMessageType::Keys, 2 * count);
    for (size_t i = 0; i < count; ++i) {
        packet[1 + 2 * i] = keys[i].character;
        packet[2 + 2 * i] = keys[i].scanCode;
    }
    return packet;
}

std::vector<uint8_t> EndPacket() { return Start(NetMessageType::End, 0); }

const char* RefuseText(RefuseReason reason) {
    switch (reason) {
    case RefuseReason::OtherVersion: return "the host runs another version of Keldoran";
    case RefuseReason::Full: return "the host's game already has 3 joined machines (4 players)";
    case RefuseReason::NotKeldoran: return "the host did not take this machine for a Keldoran machine";
    }
    return "the host refused this machine";
}

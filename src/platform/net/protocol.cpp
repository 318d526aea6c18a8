// Writing and reading the messages of network play.
#include "platform/net/protocol.h"
#include "platform/key_table.h"

#include <algorithm>
#include <cstring>

namespace {

// Listed as single characters so that no closing zero is added: sizeof is 8, which the Hello sizes
// and the memcmp in ReadHello count on.
constexpr char Magic[] = {'K', 'E', 'L', 'D', 'O', 'R', 'A', 'N'};
// A version 2 machine's Hello ends after the version.
constexpr size_t OldHelloSize = 1 + sizeof Magic + 2;
// 11 bytes of the old form, token, resume and proof: 11 + 8 + 8 + 32 = 59.
constexpr size_t HelloSize = OldHelloSize + 8 + 8 + ProofBytes;
constexpr size_t WelcomeSize = 1 + 1 + 1 + 8;
constexpr size_t KeyBytes = 3;

// Put together byte by byte, so neither the alignment of the packet nor the byte order of the
// machine matters: 0x34 0x12 reads as 0x1234.
uint16_t ReadU16(const uint8_t* at) { return static_cast<uint16_t>(at[0] | at[1] << 8); }

void WriteU16(uint8_t* at, uint16_t value) {
    at[0] = static_cast<uint8_t>(value & 0xFF);
    at[1] = static_cast<uint8_t>(value >> 8);
}

uint64_t ReadU64(const uint8_t* at) {
    uint64_t value = 0;
    // The lowest byte is sent first, so the loop starts at the last one and shifts it up.
    for (int i = 7; i >= 0; --i) value = value << 8 | at[i];
    return value;
}

void WriteU64(uint8_t* at, uint64_t value) {
    for (int i = 0; i < 8; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}

// The type byte and room for the payload.
std::vector<uint8_t> Start(NetMessageType type, size_t payload) {
    std::vector<uint8_t> packet(1 + payload);
    packet[0] = static_cast<uint8_t>(type);
    return packet;
}

bool ReadHello(const uint8_t* data, size_t size, NetMessage* message) {
    // The size is compared first, so memcmp and the reads below stay within the packet. Only the
    // two exact lengths, 11 and 59, pass.
    if ((size != HelloSize && size != OldHelloSize) || std::memcmp(data + 1, Magic, sizeof Magic) != 0) return false;
    HelloFields& hello = message->hello;
    // A NetMessage may be read into again: without this reset an old, short Hello would keep the
    // token, resume and proof of the one before.
    hello = HelloFields{};
    hello.version = ReadU16(data + 1 + sizeof Magic);
    if (size == OldHelloSize) return true;
    const uint8_t* at = data + OldHelloSize;
    hello.token = ReadU64(at);
    hello.resume = ReadU64(at + 8);
    std::copy_n(at + 16, ProofBytes, hello.proof.begin());
    return true;
}

bool ReadKeys(const uint8_t* data, size_t size, NetMessage* message) {
    // ReadNetMessage has refused size 0, so this cannot wrap. A packet of 7 bytes holds two keys;
    // one of 6 leaves 5 bytes, no multiple of 3, and is refused.
    size_t bytes = size - 1;
    if (bytes == 0 || bytes % KeyBytes != 0 || bytes / KeyBytes > KeyboardQueueSize) return false;
    message->keys.clear();
    for (size_t i = 1; i < size; i += KeyBytes) {
        // PushJoinedKey hands the action to PlayKeystroke, so a number outside the actions is
        // refused here, and the whole packet with it. Keys already added stay in the message,
        // which is undefined after false.
        uint8_t action = data[i + 2];
        if (action >= PlayActionCount && action != NoPlayAction) return false;
        message->keys.push_back({{data[i], data[i + 1]}, action});
    }
    return true;
}

}  // namespace

bool ReadNetMessage(const uint8_t* data, size_t size, NetMessage* message) {
    if (data == nullptr || size == 0) return false;
    // The enum has a fixed underlying type, so any byte may be cast to it; one that names no
    // message matches no case and ends at the final false.
    message->type = static_cast<NetMessageType>(data[0]);
    switch (message->type) {
    case NetMessageType::Hello: return ReadHello(data, size, message);
    case NetMessageType::Welcome:
        if (size != WelcomeSize || data[1] < 1 || data[1] > MaxJoined || data[2] < 2 || data[2] > MaxPlayers)
            return false;
        message->machine = data[1];
        message->player = data[2];
        message->token = ReadU64(data + 3);
        // A machine returns to its seat by its token, and 0 in a Hello means a first join, so a
        // Welcome with 0 is refused.
        return message->token != 0;
    case NetMessageType::Refuse:
        // The range check relies on OtherVersion being the first reason and StreamLost the last; a
        // reason added after StreamLost would be refused until this bound moves.
        if (size != 4 || data[1] < uint8_t(RefuseReason::OtherVersion) || data[1] > uint8_t(RefuseReason::StreamLost))
            return false;
        message->reason = static_cast<RefuseReason>(data[1]);
        message->hello.version = ReadU16(data + 2);
        return true;
    case NetMessageType::Stream:
        if (size < 2 || size - 1 > MaxStreamBytes) return false;
        // The bytes are not copied: the message can be used only as long as the packet it was read
        // from exists.
        message->bytes = data + 1;
        message->size = size - 1;
        return true;
    case NetMessageType::Keys: return ReadKeys(data, size, message);
    case NetMessageType::End: return size == 1;
    case NetMessageType::Challenge:
        if (size != 1 + ChallengeBytes) return false;
        std::copy_n(data + 1, ChallengeBytes, message->challenge.begin());
        return true;
    }
    return false;
}

std::vector<uint8_t> HelloPacket(const HelloFields& hello) {
    // Start adds the type byte itself, so the payload asked for is one less than the whole size.
    // The long form is written whatever hello.version says.
    std::vector<uint8_t> packet = Start(NetMessageType::Hello, HelloSize - 1);
    std::memcpy(packet.data() + 1, Magic, sizeof Magic);
    WriteU16(packet.data() + 1 + sizeof Magic, hello.version);
    WriteU64(packet.data() + OldHelloSize, hello.token);
    WriteU64(packet.data() + OldHelloSize + 8, hello.resume);
    // The proof begins at 11 + 16 = 27 and ends exactly at 59, the end of the packet.
    std::copy(hello.proof.begin(), hello.proof.end(), packet.begin() + OldHelloSize + 16);
    return packet;
}

std::vector<uint8_t> WelcomePacket(uint8_t machine, uint8_t player, uint64_t token) {
    std::vector<uint8_t> packet = Start(NetMessageType::Welcome, WelcomeSize - 1);
    packet[1] = machine;
    packet[2] = player;
    WriteU64(packet.data() + 3, token);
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
    // With size 0 bytes may be null, which memcpy does not allow. The packet is then a lone type
    // byte, which ReadNetMessage refuses.
    if (size > 0) std::memcpy(packet.data() + 1, bytes, size);
    return packet;
}

std::vector<uint8_t> KeysPacket(const NetKey* keys, size_t count) {
    std::vector<uint8_t> packet = Start(NetMessageType::Keys, KeyBytes * count);
    for (size_t i = 0; i < count; ++i) {
        // Key i starts at 1 + 3 * i, so the third key takes bytes 7 to 9. ReadKeys expects the
        // same order of character, scan code and action.
        uint8_t* at = packet.data() + 1 + KeyBytes * i;
        at[0] = keys[i].typed.character;
        at[1] = keys[i].typed.scanCode;
        at[2] = keys[i].action;
    }
    return packet;
}

std::vector<uint8_t> EndPacket() { return Start(NetMessageType::End, 0); }

std::vector<uint8_t> ChallengePacket(const Challenge& challenge) {
    std::vector<uint8_t> packet = Start(NetMessageType::Challenge, ChallengeBytes);
    std::copy(challenge.begin(), challenge.end(), packet.begin() + 1);
    return packet;
}

const char* RefuseText(RefuseReason reason) {
    // Without a default a compiler can warn of a reason that has no text; a value outside the enum
    // gets the general sentence at the end.
    switch (reason) {
    case RefuseReason::OtherVersion: return "the host runs another version of Keldoran";
    case RefuseReason::Full: return "the host's game already has 3 joined machines (4 players)";
    case RefuseReason::NotKeldoran: return "the host did not take this machine for a Keldoran machine";
    case RefuseReason::WrongPassword:
        return "the host's game wants its password, and this machine gave none or another (--password, --password-file "
               "or KELDORAN_PASSWORD)";
    case RefuseReason::SeatGone: return "the host no longer keeps this machine's seat";
    case RefuseReason::StreamLost:
        return "the host no longer has the part of its game this machine needs (its temporary copy could not be "
               "written)";
    }
    return "the host refused this machine";
}

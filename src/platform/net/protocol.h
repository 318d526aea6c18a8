// The messages of network play, one per ENet packet, and their reader. The
// reader takes any bytes a peer sent and either returns a well-formed message
// or refuses them; nothing here trusts a length or a count it did not check.
//
//   Hello    joined -> host   "KELDORAN" and the network version (u16, little end)
//   Welcome  host -> joined   the joined machine's number, 1..MaxJoined
//   Refuse   host -> joined   why (RefuseReason) and the host's network version
//   Stream   host -> joined   the next 1..MaxStreamBytes bytes of the host's journal
//   Keys     joined -> host   1..KeyboardQueueSize keystrokes (character, scan code)
//   End      host -> joined   the host's game has ended; the stream is complete
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/keyboard.h"

// Raised whenever a message or the journal stream changes meaning.
constexpr uint16_t NetVersion = 2;
constexpr uint16_t DefaultNetPort = 5290;
constexpr int MaxJoined = 3;
constexpr size_t MaxStreamBytes = 32 * 1024;
// A peer that answers nothing for this long (ENet's timeout, at least the
// minimum and at most the maximum) is gone; shorter outages are ridden out.
constexpr uint32_t PeerTimeoutMinimumMs = 10000, PeerTimeoutMaximumMs = 15000;

enum class NetMessageType : uint8_t { Hello = 1, Welcome, Refuse, Stream, Keys, End };
enum class RefuseReason : uint8_t { OtherVersion = 1, Full, NotKeldoran };

struct NetMessage {
    NetMessageType type = NetMessageType::Hello;
    uint16_t version = 0;                              // Hello, Refuse
    uint8_t machine = 0;                               // Welcome
    RefuseReason reason = RefuseReason::OtherVersion;  // Refuse
    const uint8_t* bytes = nullptr;                    // Stream: points into the packet read
    size_t size = 0;                                   // Stream
    std::vector<Keystroke> keys;                       // Keys
};

// Reads one packet. False (and *message undefined) when the bytes are not
// exactly one well-formed message.
bool ReadNetMessage(const uint8_t* data, size_t size, NetMessage* message);

// The packets of each message (Stream: bytes must be 1..MaxStreamBytes long;
// Keys: 1..KeyboardQueueSize keystrokes).
std::vector<uint8_t> HelloPacket(uint16_t version = NetVersion);
std::vector<uint8_t> WelcomePacket(uint8_t machine);
std::vector<uint8_t> RefusePacket(RefuseReason reason);
std::vector<uint8_t> StreamPacket(const uint8_t* bytes, size_t size);
std::vector<uint8_t> KeysPacket(const Keystroke* keys, size_t count);
std::vector<uint8_t> EndPacket();

// What a joined machine tells its player when the host refused it.
const char* RefuseText(RefuseReason reason);

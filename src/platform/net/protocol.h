// The messages of network play, one per ENet packet, and their reader. The
// reader takes any bytes a peer sent and either returns a well-formed message
// or refuses them; nothing here trusts a length or a count it did not check.
//
//   Hello     joined -> host   "KELDORAN", the network version (u16), then the
//                              seat token (u64, 0 for a first join), the stream
//                              bytes it has (u64) and its password proof (32 bytes);
//                              numbers little end. Machines of version 2 sent
//                              only the version, which is still read to refuse them.
//   Welcome   host -> joined   the machine's number 1..MaxJoined, its player
//                              2..MaxPlayers and its seat token
//   Refuse    host -> joined   why (RefuseReason) and the host's network version
//   Stream    host -> joined   the next 1..MaxStreamBytes bytes of the host's journal
//   Keys      joined -> host   1..KeyboardQueueSize keys (character, scan code, action)
//   End       host -> joined   the host's game has ended; the stream is complete
//   Challenge host -> joined   ChallengeBytes of chance, sent at connect: the Hello
//                              proves the password against them
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/keyboard.h"

// Raised whenever a message or the journal stream changes meaning.
constexpr uint16_t NetVersion = 4;
constexpr uint16_t DefaultNetPort = 5290;
constexpr int MaxJoined = 3;
constexpr int MaxPlayers = MaxJoined + 1;
constexpr size_t ChallengeBytes = 16, ProofBytes = 32;
constexpr size_t MaxStreamBytes = 32 * 1024;
// A peer that answers nothing for this long (ENet's timeout, at least the
// minimum and at most the maximum) is gone; shorter outages are ridden out.
constexpr uint32_t PeerTimeoutMinimumMs = 10000, PeerTimeoutMaximumMs = 15000;

// The data of a joined machine's ENet disconnect when it leaves for good (a
// lost connection has 0): its seat is free at once.
constexpr uint32_t LeavingForGood = 1;

enum class NetMessageType : uint8_t { Hello = 1, Welcome, Refuse, Stream, Keys, End, Challenge };
// StreamLost also ends a seated machine's game: the host no longer has the
// bytes it needs next.
enum class RefuseReason : uint8_t { OtherVersion = 1, Full, NotKeldoran, WrongPassword, SeatGone, StreamLost };

// A key typed on a joined machine: the keystroke, for name entry, and the
// action of play its own key table gives it (NoPlayAction for none).
constexpr uint8_t NoPlayAction = 0xFF;
struct NetKey {
    Keystroke typed;
    uint8_t action;
};

using Proof = std::array<uint8_t, ProofBytes>;
using Challenge = std::array<uint8_t, ChallengeBytes>;

struct HelloFields {
    uint16_t version = NetVersion;
    uint64_t token = 0;   // the seat to take back, 0 for a new one
    uint64_t resume = 0;  // stream bytes the machine has already
    Proof proof{};
};

struct NetMessage {
    NetMessageType type = NetMessageType::Hello;
    HelloFields hello;                                 // Hello (its version also of Refuse)
    uint8_t machine = 0;                               // Welcome
    uint8_t player = 0;                                // Welcome
    uint64_t token = 0;                                // Welcome
    RefuseReason reason = RefuseReason::OtherVersion;  // Refuse
    const uint8_t* bytes = nullptr;                    // Stream: points into the packet read
    size_t size = 0;                                   // Stream
    std::vector<NetKey> keys;                          // Keys
    Challenge challenge{};                             // Challenge
};

// Reads one packet. False (and *message undefined) when the bytes are not
// exactly one well-formed message.
bool ReadNetMessage(const uint8_t* data, size_t size, NetMessage* message);

// The packets of each message (Stream: bytes must be 1..MaxStreamBytes long;
// Keys: 1..KeyboardQueueSize keystrokes).
std::vector<uint8_t> HelloPacket(const HelloFields& hello);
std::vector<uint8_t> WelcomePacket(uint8_t machine, uint8_t player, uint64_t token);
std::vector<uint8_t> RefusePacket(RefuseReason reason);
std::vector<uint8_t> StreamPacket(const uint8_t* bytes, size_t size);
std::vector<uint8_t> KeysPacket(const NetKey* keys, size_t count);
std::vector<uint8_t> EndPacket();
std::vector<uint8_t> ChallengePacket(const Challenge& challenge);

// What a joined machine tells its player when the host refused it.
const char* RefuseText(RefuseReason reason);

/*
 * Checks the network message format and the password hashing purely in memory, with no connection
 * open. Packets built by the packet functions go as raw bytes through Reads into ReadNetMessage,
 * and the fields that come out are compared with those put in. Hand-made packets, each breaking
 * some rule of the format, must be turned down. The hashes are held against published answers
 * before the proofs made from a password and a challenge are compared.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/key_table.h"
#include "platform/net/password.h"
#include "platform/net/protocol.h"

namespace {

bool Reads(const std::vector<uint8_t>& packet, NetMessage* message) {
    return ReadNetMessage(packet.data(), packet.size(), message);
}

// The high half of a byte comes first, so 0xBA gives "ba" and 32 bytes give 64 lowercase digits,
// the form of the expected strings below.
std::string Hex(const std::array<uint8_t, 32>& bytes) {
    std::string text;
    for (uint8_t byte : bytes) {
        static const char Digits[] = "0123456789abcdef";
        text += Digits[byte >> 4];
        text += Digits[byte & 15];
    }
    return text;
}

TEST(NetProtocolTest, EveryMessageReadsBackAsWritten) {
    NetMessage message;
    HelloFields hello;
    // Eight different bytes, so a lost or swapped byte shows.
    hello.token = 0x0123456789ABCDEFull;
    // Bit 40 lies above the low 32 bits: a resume position cut to 32 bits would read back as 0.
    hello.resume = 1ull << 40;
    hello.proof.fill(0x5A);
    ASSERT_TRUE(Reads(HelloPacket(hello), &message));
    EXPECT_EQ(message.type, NetMessageType::Hello);
    EXPECT_EQ(message.hello.version, NetVersion);
    EXPECT_EQ(message.hello.token, hello.token);
    EXPECT_EQ(message.hello.resume, hello.resume);
    EXPECT_EQ(message.hello.proof, hello.proof);

    ASSERT_TRUE(Reads(WelcomePacket(3, 4, 0xFEDCBA9876543210ull), &message));
    EXPECT_EQ(message.type, NetMessageType::Welcome);
    EXPECT_EQ(message.machine, 3);
    EXPECT_EQ(message.player, 4);
    EXPECT_EQ(message.token, 0xFEDCBA9876543210ull);

    ASSERT_TRUE(Reads(RefusePacket(RefuseReason::WrongPassword), &message));
    EXPECT_EQ(message.reason, RefuseReason::WrongPassword);
    EXPECT_EQ(message.hello.version, NetVersion);

    std::vector<uint8_t> journal(MaxStreamBytes, 0xA5);
    // Kept in a named vector because message.bytes is read after the call; a temporary packet
    // would be gone by then.
    std::vector<uint8_t> stream = StreamPacket(journal.data(), journal.size());
    ASSERT_TRUE(Reads(stream, &message));
    EXPECT_EQ(std::vector<uint8_t>(message.bytes, message.bytes + message.size), journal);

    // The second key has character 0 and is known by its scan code alone, so a zero character must
    // not end the list.
    const NetKey keys[] = {{{'p', 25}, NoPlayAction}, {{0, 72}, ActionUp}, {{'q', 16}, ActionFire}};
    ASSERT_TRUE(Reads(KeysPacket(keys, 3), &message));
    ASSERT_EQ(message.keys.size(), 3u);
    EXPECT_EQ(message.keys[0].action, NoPlayAction);
    EXPECT_EQ(message.keys[1].typed.character, 0);
    EXPECT_EQ(message.keys[1].typed.scanCode, 72);
    EXPECT_EQ(message.keys[2].action, ActionFire);

    ASSERT_TRUE(Reads(EndPacket(), &message));
    EXPECT_EQ(message.type, NetMessageType::End);

    Challenge challenge;
    // 7 is odd, so values repeat only after 256 bytes and a shifted challenge cannot compare
    // equal.
    for (size_t i = 0; i < challenge.size(); ++i) challenge[i] = uint8_t(i * 7);
    ASSERT_TRUE(Reads(ChallengePacket(challenge), &message));
    EXPECT_EQ(message.challenge, challenge);
}

// A machine of the last version says only its version: enough to tell it so.
TEST(NetProtocolTest, TheHelloOfTheLastVersionStillGivesItsVersion) {
    // Type 1, the eight letters, then the version with its low byte first: 2, 0 is version 2. No
    // token follows, so it reads as 0.
    std::vector<uint8_t> old = {1, 'K', 'E', 'L', 'D', 'O', 'R', 'A', 'N', 2, 0};
    NetMessage message;
    ASSERT_TRUE(Reads(old, &message));
    EXPECT_EQ(message.hello.version, 2);
    EXPECT_EQ(message.hello.token, 0u);
}

TEST(NetProtocolTest, RefusesEveryMalformedPacket) {
    std::vector<uint8_t> badMagic = HelloPacket({});
    // Byte 0 is the type; the letters start at byte 1.
    badMagic[1] = 'X';
    std::vector<uint8_t> shortHello = HelloPacket({});
    shortHello.pop_back();
    std::vector<uint8_t> longHello = HelloPacket({});
    longHello.push_back(0);
    // One byte of type and MaxStreamBytes + 1 of journal, one more than a packet may carry.
    std::vector<uint8_t> longStream(MaxStreamBytes + 2, 1);
    longStream[0] = uint8_t(NetMessageType::Stream);
    // A key takes three bytes (character, scan code, action) after the type, so this holds exactly
    // one key too many.
    std::vector<uint8_t> tooManyKeys(1 + 3 * (KeyboardQueueSize + 1), 3);
    tooManyKeys[0] = uint8_t(NetMessageType::Keys);
    const std::vector<uint8_t> welcome = WelcomePacket(1, 2, 99);
    // Takes the packet by value, so welcome itself stays valid for the next row.
    auto with = [](std::vector<uint8_t> packet, size_t at, uint8_t value) {
        packet[at] = value;
        return packet;
    };
    std::vector<uint8_t> tokenless = welcome;
    // The token starts at byte 3, after type, machine and player; the rest of the packet stays
    // well formed.
    for (size_t i = 3; i < tokenless.size(); ++i) tokenless[i] = 0;
    const struct {
        const char* what;
        std::vector<uint8_t> packet;
    } cases[] = {
        {"empty", {}},
        {"unknown type", {0}},
        {"type past the last", {8, 0}},
        {"hello of another program", badMagic},
        {"hello cut short", shortHello},
        {"hello with more after it", longHello},
        {"welcome as machine 0", with(welcome, 1, 0)},
        {"welcome as machine 4", with(welcome, 1, 4)},
        {"welcome as player 1 (the host's)", with(welcome, 2, 1)},
        {"welcome as player 5", with(welcome, 2, 5)},
        {"welcome without a token", tokenless},
        {"welcome cut short", {2, 1, 2}},
        {"refuse for no known reason", {3, 0, 1, 0}},
        {"refuse for reason 7", {3, 7, 1, 0}},
        {"refuse cut short", {3, 1}},
        {"empty stream", {4}},
        {"stream past the largest", longStream},
        {"no keys", {5}},
        {"a key without its action", {5, 'a', 30}},
        {"a key with an action past fire", {5, 'a', 30, 5}},
        {"more keys than the keyboard holds", tooManyKeys},
        {"end with bytes after it", {6, 0}},
        {"challenge cut short", {7, 1, 2, 3}},
    };
    for (const auto& bad : cases) {
        NetMessage message;
        // The row's name tells which packet was wrongly accepted.
        EXPECT_FALSE(Reads(bad.packet, &message)) << bad.what;
    }
    NetMessage message;
    // A null pointer is refused even when the size claims four bytes.
    EXPECT_FALSE(ReadNetMessage(nullptr, 4, &message));
}

// Known answers: FIPS 180-2's "abc" and the empty message, RFC 4231's case 2,
// and a key longer than a block (hashed first, RFC 4231's case 6).
TEST(NetPasswordTest, TheHashesGiveTheKnownAnswers) {
    const std::string abc = "abc", data = "what do ya want for nothing?",
                      large = "Test Using Larger Than Block-Size Key - Hash Key First";
    EXPECT_EQ(Hex(Sha256(reinterpret_cast<const uint8_t*>(abc.data()), abc.size())),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(Hex(Sha256(nullptr, 0)), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(Hex(HmacSha256("Jefe", reinterpret_cast<const uint8_t*>(data.data()), data.size())),
              "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
    // 131 bytes is more than SHA-256's 64-byte block, which forces the key to be hashed first.
    EXPECT_EQ(Hex(HmacSha256(std::string(131, '\xaa'), reinterpret_cast<const uint8_t*>(large.data()), large.size())),
              "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54");
}

TEST(NetPasswordTest, AProofHoldsOnlyForItsPasswordAndChallenge) {
    Challenge one = NewChallenge(), two = NewChallenge();
    // With equal challenges the check against the second one below would prove nothing.
    ASSERT_NE(one, two);
    Proof proof = PasswordProof("harbour", one);
    EXPECT_TRUE(SameProof(proof, PasswordProof("harbour", one)));
    EXPECT_FALSE(SameProof(proof, PasswordProof("harbour", two)));
    EXPECT_FALSE(SameProof(proof, PasswordProof("Harbour", one)));
    EXPECT_FALSE(SameProof(proof, PasswordProof("", one)));
    Proof last = proof;
    // Flips one bit of the very last byte, which a comparison that stops early would miss.
    last.back() ^= 1;
    EXPECT_FALSE(SameProof(proof, last));
}

}  // namespace

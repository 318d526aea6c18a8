#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/net/protocol.h"

namespace {

bool Reads(const std::vector<uint8_t>& packet, NetMessage* message) {
    return ReadNetMessage(packet.data(), packet.size(), message);
}

TEST(NetProtocolTest, EveryMessageReadsBackAsWritten) {
    NetMessage message;
    ASSERT_TRUE(Reads(HelloPacket(), &message));
    EXPECT_EQ(message.type, NetMessageType::Hello);
    EXPECT_EQ(message.version, NetVersion);

    ASSERT_TRUE(Reads(WelcomePacket(3), &message));
    EXPECT_EQ(message.type, NetMessageType::Welcome);
    EXPECT_EQ(message.machine, 3);

    ASSERT_TRUE(Reads(RefusePacket(RefuseReason::Full), &message));
    EXPECT_EQ(message.reason, RefuseReason::Full);
    EXPECT_EQ(message.version, NetVersion);

    std::vector<uint8_t> journal(MaxStreamBytes, 0xA5);
    std::vector<uint8_t> stream = StreamPacket(journal.data(), journal.size());
    ASSERT_TRUE(Reads(stream, &message));
    EXPECT_EQ(std::vector<uint8_t>(message.bytes, message.bytes + message.size), journal);

    const Keystroke keys[] = {{'p', 25}, {0, 72}, {27, 1}};
    ASSERT_TRUE(Reads(KeysPacket(keys, 3), &message));
    ASSERT_EQ(message.keys.size(), 3u);
    EXPECT_EQ(message.keys[1].character, 0);
    EXPECT_EQ(message.keys[1].scanCode, 72);

    ASSERT_TRUE(Reads(EndPacket(), &message));
    EXPECT_EQ(message.type, NetMessageType::End);
}

TEST(NetProtocolTest, RefusesEveryMalformedPacket) {
    std::vector<uint8_t> badMagic = HelloPacket();
    badMagic[1] = 'X';
    std::vector<uint8_t> shortHello = HelloPacket();
    shortHello.pop_back();
    std::vector<uint8_t> longHello = HelloPacket();
    longHello.push_back(0);
    std::vector<uint8_t> longStream(MaxStreamBytes + 2, 1);
    longStream[0] = uint8_t(NetMessageType::Stream);
    std::vector<uint8_t> tooManyKeys(1 + 2 * (KeyboardQueueSize + 1), 30);
    tooManyKeys[0] = uint8_t(NetMessageType::Keys);
    const struct {
        const char* what;
        std::vector<uint8_t> packet;
    } cases[] = {
        {"empty", {}},
        {"unknown type", {0}},
        {"type past the last", {7, 0}},
        {"hello of another program", badMagic},
        {"hello cut short", shortHello},
        {"hello with more after it", longHello},
        {"welcome as machine 0", {2, 0}},
        {"welcome as machine 4", {2, 4}},
        {"welcome without a number", {2}},
        {"refuse for no known reason", {3, 0, 1, 0}},
        {"refuse for reason 4", {3, 4, 1, 0}},
        {"refuse cut short", {3, 1}},
        {"empty stream", {4}},
        {"stream past the largest", longStream},
        {"no keys", {5}},
        {"half a keystroke", {5, 'a', 30, 'b'}},
        {"more keys than the keyboard holds", tooManyKeys},
        {"end with bytes after it", {6, 0}},
    };
    for (const auto& bad : cases) {
        NetMessage message;
        EXPECT_FALSE(Reads(bad.packet, &message)) << bad.what;
    }
    NetMessage message;
    EXPECT_FALSE(ReadNetMessage(nullptr, 4, &message));
}

}  // namespace

// What a host sends a joined machine: a game that runs through the menu and
// a four-player game as fast as it can (its virtual clock is not paced), and
// this program as the joined machine, counting the stream's packets against
// the host's game time.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "../support/runner.h"
#include "platform/net/join_session.h"
#include "decoded_stream.h"
#include "loopback.h"

namespace {

class FramePacketsTest : public GameCopyTest {};

TEST_F(FramePacketsTest, AHostSendsOnePacketAFrameAtMost) {
    constexpr uint64_t FrameMs = 40;
    uint16_t port = FreeUdpPort();
    RunOptions options;
    options.gameArguments = {"--host", std::to_string(port)};
    options.runnerArguments = {"--wait-joined", "1"};
    options.maxSeconds = 25;
    GameRun host;
    std::thread hostRun([&] {
        host = RunGame(folder,
                       "wait 9\nkey p\nwait 0.5\nkey p\nwait 0.5\nkey s\nwait 1\nkey 1\nwait 1\nkey q\n"
                       "wait 1\nkey o\nwait 1\nkey Space\nwait 1\nkey 7\nwait 8\n",
                       options);
    });
    DecodedStream stream;
    JoinSession session;
    std::string error;
    bool joined = false;
    // The host may not listen yet; it waits for this machine before it starts.
    JoinRequest request;
    request.hostName = "127.0.0.1";
    request.port = port;
    request.timeoutMs = 1000;
    for (int attempt = 0; attempt < 100 && !joined; ++attempt)
        joined = session.Start(request, DecodedStream::Take, &stream, &error);
    while (joined && !session.Ended()) session.Pump(5);
    hostRun.join();
    ASSERT_TRUE(joined) << error;
    EXPECT_EQ(host.exitCode, 124) << host.output;  // the time limit ended it, in the game
    EXPECT_TRUE(session.StreamComplete()) << session.EndReason();
    EXPECT_GE(stream.Ms(), 24000u);
    // The header before the game starts and the rest at the end may take a packet each.
    EXPECT_LE(stream.Packets(), stream.Ms() / FrameMs + 2);
}

}  // namespace

// What a host sends a joined machine: a game that runs through the menu and
// into a four-player game, and this program as the joined machine (player 2),
// counting the stream's packets against the host's game time. The host is
// paced to the wall clock: its ready prompt of player 2 waits for this
// program's fire key, which comes in wall time.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "../support/runner.h"
#include "platform/key_table.h"
#include "platform/net/join_session.h"
#include "decoded_stream.h"
#include "loopback.h"

namespace {

class FramePacketsTest : public GameCopyTest {};

TEST_F(FramePacketsTest, AHostSendsOnePacketAFrameAtMost) {
    constexpr uint64_t FrameMs = 40;
    constexpr double GameSeconds = 12;
    uint16_t port = FreeUdpPort();
    RunOptions options;
    options.gameArguments = {"--host", std::to_string(port)};
    options.runnerArguments = {"--wait-joined", "1", "--paced"};
    options.maxSeconds = GameSeconds;
    GameRun host;
    std::thread hostRun([&] {
        host = RunGame(folder,
                       "wait 1.5\nkey Esc\nwait-for MenuShown\nkey p\nkey p\nkey s\n"
                       "wait-for TYPE NUMBER OF EPISODE\nkey 1\nwait-for ReadyPrompt player=1\nkey q\n"
                       "wait-for ReadyPrompt player=3\nkey Space\nwait-for ReadyPrompt player=4\nkey 7\n",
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
    // This machine's fire (player 2's), pressed four times a second: dropped in
    // the menu, passed over at player 1's prompt, taken at its own, and then
    // fire in play.
    const NetKey fire = {Keystroke{'q', 16}, ActionFire};  // Q, player 1's fire in the usual table
    auto pressed = std::chrono::steady_clock::now();
    while (joined && !session.Ended()) {
        session.Pump(5);
        if (std::chrono::steady_clock::now() - pressed < std::chrono::milliseconds(250)) continue;
        session.SendKeys(&fire, 1);
        pressed = std::chrono::steady_clock::now();
    }
    hostRun.join();
    ASSERT_TRUE(joined) << error;
    EXPECT_EQ(host.exitCode, 124) << host.output;  // the time limit ended it, in the game
    for (const char* player : {"player=1", "player=2", "player=3", "player=4"})
        EXPECT_NE(FindTrace(host, "PlayerReady", player), "") << player << " was not ready: its key was dropped";
    EXPECT_TRUE(session.StreamComplete()) << session.EndReason();
    EXPECT_GE(stream.Ms(), uint64_t(GameSeconds * 1000) - 1000);
    // The header before the game starts and the rest at the end may take a
    // packet each, and where play's frames follow a screen without frames
    // (the menu's S, the last ready prompt) the first frame's packet may come
    // less than a frame after the screen's last.
    EXPECT_LE(stream.Packets(), stream.Ms() / FrameMs + 2 + 2);
}

}  // namespace

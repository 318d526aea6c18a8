// A ten-minute session recorded in the window under Xvfb with
// tools/record-window-session.sh: games of two to four players holding and
// tapping their keys, the player's menu switching the keys taken in a frame,
// the quit question, name entry, the editor with the mouse, the About and
// instruction screens. Replayed headless it must do what the window did:
// every state check passes, the game ends where the window's did, and the
// trace's events are the window's, whose digest is checked in beside it.
//
// To record it again (after a change of the game's pictures or sounds, whose
// digests the recording holds, or of what the game does):
//   tools/record-window-session.sh build/game tests/platform/recordings/window_session.kjn 10 12
// which leaves the window's trace beside the recording; the digest of its
// events (this test's EventsDigest) goes into window_session.digest.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "../support/runner.h"
#include "platform/media/png.h"

namespace {

const std::string Recordings = std::string(KELDORAN_SOURCE_DIR) + "/tests/platform/recordings";

// "crc32 lines" of the trace's events: the lines without their times (the
// window's clock is not the replay's) and without the replay's own
// screenshots.
std::string EventsDigest(const std::vector<std::string>& trace) {
    uint32_t crc = 0;
    size_t lines = 0;
    for (const std::string& line : trace) {
        if (line.find(" Screenshot ") != std::string::npos) continue;
        std::string event = line.substr(line.find(' ') + 1) + "\n";
        crc = Crc32(reinterpret_cast<const uint8_t*>(event.data()), event.size(), crc);
        ++lines;
    }
    char digest[32];
    std::snprintf(digest, sizeof digest, "%08x %zu", crc, lines);
    return digest;
}

class WindowRecordingTest : public GameCopyTest {};

TEST_F(WindowRecordingTest, ALongWindowSessionReplaysHeadlessAsItWasPlayed) {
    RunOptions options;
    options.runnerArguments = {"--replay", Recordings + "/window_session.kjn"};
    options.maxSeconds = 3600;
    GameRun replayed = RunGame(folder, "", options);
    EXPECT_EQ(replayed.exitCode, 0) << replayed.output;
    std::vector<uint8_t> expected = ReadBytes(Recordings + "/window_session.digest");
    EXPECT_EQ(EventsDigest(replayed.trace) + "\n", std::string(expected.begin(), expected.end()));
}

}  // namespace

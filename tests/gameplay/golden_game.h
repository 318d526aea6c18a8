// The golden recording of a four-player game (tests/gameplay/golden): its
// game folder, the script it was recorded with and the digest of a trace.
// Shared by the replay test here and the one of the Windows programs.
#pragma once
#include <string>
#include <vector>

#include "../support/runner.h"

extern const std::string GoldenRecording;
extern const std::string GoldenDigestFile;

// Player 1 walks over every weapon to the gem, firing as it goes; player 2
// shoots player 4 dead; player 3 waits. Level 2 is the same gem walk, level 3
// a gem nobody reaches, so the time runs out.
void WriteGoldenGameFolder(const std::string& folder);

// The script of the recorded game: four players, episode 1, all ready;
// player 2 fires 30 times, player 1 walks and fires 13 times; then levels 2
// and 3, the game-over screen and a name for each of the two scores.
std::string GoldenScript();

// "crc32 lines" of the trace's lines.
std::string TraceDigest(const std::vector<std::string>& trace);

// The game folder of the golden game.
class GoldenGameTest : public GameFolderTest {
  protected:
    void SetUp() override {
        GameFolderTest::SetUp();
        WriteGoldenGameFolder(folder);
    }
};

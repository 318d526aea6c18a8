// What a level start resets and what runs on from the level before.
#include "play_fixture.h"
#include "gameplay/level.h"
#include "gameplay/play_frame.h"
#include "gameplay/play_state.h"
#include "gameplay/players.h"
#include "gameplay/shots.h"
#include "services/game_state.h"

namespace {

using LevelStartTest = PlayTest;

// Sets every value to something a fresh level would not have, starts the level and then sorts the
// fields into those reset and those carried over. StartLevel returns true on failure, so the first
// call must give false.
TEST_F(LevelStartTest, ResetsThePlayersShotsAndClockButKeepsScoresStatesAndFlashes) {
    LoadMap({"", "", "....c", "", "G"});  // player 1 starts at (5, 3) facing down; player 2 has no start cell
    for (int k = 1; k <= 4; ++k) {
        PlayerState& player = Players[k];
        // The last five values, 1, 20, 1, 50 and 1, are the stun, shield and teleport lock states
        // that must come back unchanged. Energy, weapon, ammo, speed and position differ from what
        // the start sets.
        player = PlayerState{30, 5, 2, int16_t(100 * k), DirectionLeft, 3, 2, 200, 40, 0, 0, 1, 20, 1, 50, 1};
    }
    // Comes after the loop, which would otherwise overwrite the death. Player 2 must be alive
    // again after the start, with the score of 200 kept.
    KillPlayer(2);
    Players[2].deathFrame = 5;
    ShotTable[7].active = 1;
    FrameCounter = 12;
    SecondsElapsed = 30;
    WhiteFlash = 30;
    YellowFlash = 4;
    EpisodeDoneFlag = true;

    ASSERT_FALSE(StartLevel());

    struct Expected {
        int16_t x, y, direction;
    };
    // Entry 0 is unused because players count from 1. Column 5, row 3 gives x = 4 * 8 = 32 and y =
    // 2 * 8 = 16.
    const Expected expected[3] = {{}, {32, 16, 3}, {120, 100, 1}};
    for (int k = 1; k <= 2; ++k) {
        const PlayerState& player = Players[k];
        std::string what = "player " + std::to_string(k);
        EXPECT_EQ(player.energy, 100) << what;
        EXPECT_EQ(player.weapon, 1) << what;
        EXPECT_EQ(player.ammo, 99) << what;
        EXPECT_EQ(player.x, expected[k].x) << what;
        EXPECT_EQ(player.y, expected[k].y) << what;
        EXPECT_EQ(player.direction, expected[k].direction) << what;
        EXPECT_EQ(player.speed, 0) << what;
        EXPECT_EQ(player.animationFrame, 1) << what;
        EXPECT_EQ(player.dead, 0) << what;
        // These run on across the level start.
        EXPECT_EQ(player.score, 100 * k) << what;
        EXPECT_EQ(player.stunned, 1) << what;
        EXPECT_EQ(player.stunTimer, 20) << what;
        EXPECT_EQ(player.shielded, 1) << what;
        EXPECT_EQ(player.shieldTimer, 50) << what;
        EXPECT_EQ(player.teleportLock, 1) << what;
    }
    EXPECT_EQ(Players[3].dead, 1);  // slots above PlayerCount take no part
    EXPECT_EQ(Players[4].dead, 1);
    for (int s = 1; s <= MaxShots; ++s) EXPECT_EQ(ShotTable[s].active, 0) << "shot " << s;
    EXPECT_EQ(FrameCounter, 0);
    EXPECT_EQ(SecondsElapsed, 0);
    EXPECT_EQ(WhiteFlash, 30);
    EXPECT_EQ(YellowFlash, 4);
    EXPECT_FALSE(EpisodeDoneFlag);
    // The map has a single gem, so the choice can only fall on place 1.
    EXPECT_EQ(CurrentGem, 1);

    LevelNumber = 2;  // the file holds one level
    EXPECT_TRUE(StartLevel());
}

}  // namespace

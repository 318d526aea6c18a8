// How many waiting keys a frame of play takes: one, as the game always did,
// or with KELDORAN.INI's "every key each frame" all of them, so that one
// player's keys do not wait behind another's.
#include "play_fixture.h"
#include "gameplay/play_frame.h"
#include "gameplay/play_state.h"
#include "gameplay/shots.h"
#include "platform/headless/headless.h"
#include "platform/keyboard.h"
#include "platform/settings/settings.h"
#include "services/game_state.h"

namespace {

using KeyTakingTest = PlayTest;

int ShotsOf(int player) {
    int shots = 0;
    for (int s = 1; s <= MaxShots; ++s) shots += ShotTable[s].active && ShotTable[s].owner == player;
    return shots;
}

TEST_F(KeyTakingTest, OneKeyAFrameOrEveryWaitingKey) {
    const struct {
        bool everyKey;
        int16_t firstDirection, secondDirection;
        int shotsOfFirst, shotsOfSecond, keysLeft;
    } cases[] = {
        {false, 2, 1, 0, 0, 4},
        // Both steer and fire in the one frame; two fire keys make one shot.
        {true, 2, 4, 1, 1, 0},
    };
    for (const auto& c : cases) {
        LoadMap({"##########", "#........#", "#........#", "#..G.....#", "#........#", "##########"});
        SlowdownMode = true;  // no frame clock runs here
        SlowdownDelay = 0;
        PlayerCount = 2;
        Place(1, 24, 16);
        Place(2, 56, 16);
        ClearShots();
        Settings settings = DefaultSettings();
        settings.everyKeyEachFrame = c.everyKey;
        UseSettings(settings);
        for (char key : std::string("dlqoq")) HeadlessPushKey({uint8_t(key), 0});
        PlayFrame();
        EXPECT_EQ(Players[1].direction, c.firstDirection) << c.everyKey;
        EXPECT_EQ(Players[2].direction, c.secondDirection) << c.everyKey;
        EXPECT_EQ(ShotsOf(1), c.shotsOfFirst) << c.everyKey;
        EXPECT_EQ(ShotsOf(2), c.shotsOfSecond) << c.everyKey;
        int left = 0;
        while (KeyboardHasKey()) KeyboardRead(), ++left;
        EXPECT_EQ(left, c.keysLeft) << c.everyKey;
    }
}

}  // namespace

// The key table of play.
#include <gtest/gtest.h>
#include "gameplay/play_keys.h"
#include "gameplay/play_state.h"
#include "services/game_state.h"

namespace {

TEST(PlayKeys, CtrlLettersActAsLettersAndLowerCaseAsUpper) {
    struct Case {
        uint8_t code, key;
    };
    // Codes 1 to 26 gain 64, so 23 becomes 87, 'W'. Other cases sit at the borders: 0 gives 64,
    // '@', while 27 and 138 come back unchanged.
    for (Case c : {Case{'w', 'W'}, Case{'W', 'W'}, Case{23, 'W'}, Case{1, 'A'}, Case{26, 'Z'}, Case{0, '@'},
                   Case{27, 27}, Case{138, 138}, Case{';', ';'}, Case{' ', ' '}})
        EXPECT_EQ(PlayKey(c.code), c.key) << "code " << int(c.code);
}

TEST(PlayKeys, SteeringKeysOfEachPlayer) {
    struct Case {
        uint8_t key;
        int player;
        int16_t direction;
    };
    const Case cases[] = {
        {'W', 1, 1}, {'D', 1, 2}, {'S', 1, 3}, {'A', 1, 4}, {'P', 2, 1}, {'\'', 2, 2}, {';', 2, 3}, {'L', 2, 4},
        {129, 3, 1}, {132, 3, 2}, {134, 3, 3}, {131, 3, 4}, {'8', 4, 1}, {'6', 4, 2},  {'5', 4, 3}, {'4', 4, 4},
    };
    PlayerCount = 4;
    for (const Case& c : cases) {
        // Everyone faces up and stands still before each key. For the four up keys the direction
        // can't change, so only the speed going from 0 to 1 shows who was steered.
        for (PlayerState& player : Players)
            player = PlayerState{0, 1, 99, 0, DirectionUp, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        SteerByKey(c.key);
        for (int k = 1; k <= 4; ++k) {
            bool steered = k == c.player;
            EXPECT_EQ(Players[k].direction, steered ? c.direction : 1) << "key " << int(c.key) << ", player " << k;
            EXPECT_EQ(Players[k].speed, steered ? 1 : 0) << "key " << int(c.key) << ", player " << k;
        }
    }
}

TEST(PlayKeys, SteeringKeepsTheSpeedInTheSameDirectionAndIgnoresPlayersNotInTheGame) {
    struct Case {
        int16_t direction, speed;
        uint8_t key;
        int16_t directionAfter, speedAfter;
    };
    PlayerCount = 3;
    // A key for the direction already taken keeps speed 3 but starts a standing player at 1; a
    // turn sets speed 1, here from 3 and from 2.
    for (Case c : {Case{2, 3, 'D', 2, 3}, Case{2, 0, 'D', 2, 1}, Case{2, 3, 'W', 1, 1}, Case{4, 2, 'D', 2, 1}}) {
        Players[1].direction = Direction(c.direction);
        Players[1].speed = c.speed;
        SteerByKey(c.key);
        EXPECT_EQ(Players[1].direction, c.directionAfter);
        EXPECT_EQ(Players[1].speed, c.speedAfter);
    }
    Players[4].direction = DirectionUp;
    Players[4].speed = 0;
    // '6' is player 4's key for the right, but with PlayerCount at 3 he must stay as he is.
    SteerByKey('6');
    EXPECT_EQ(Players[4].direction, 1);
    EXPECT_EQ(Players[4].speed, 0);
}

TEST(PlayKeys, FireKeys) {
    struct Case {
        uint8_t key;
        int16_t playerCount;
        int player;
    };
    // 0 means that nobody fires. The space bar needs a third player and '7' a fourth before they
    // fire for anyone; 'W' only steers.
    for (Case c : {Case{'Q', 2, 1}, Case{'O', 2, 2}, Case{' ', 2, 0}, Case{' ', 3, 3}, Case{'7', 3, 0}, Case{'7', 4, 4},
                   Case{'W', 4, 0}}) {
        PlayerCount = c.playerCount;
        EXPECT_EQ(FiringPlayer(c.key), c.player) << "key " << c.key << " with " << c.playerCount << " players";
    }
}

}  // namespace

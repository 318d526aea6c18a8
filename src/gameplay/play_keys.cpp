// The key table of play.
#include "gameplay/play_keys.h"
#include "gameplay/play_state.h"
#include "services/game_state.h"

const uint8_t FireKeys[5] = {0, 'Q', 'O', ' ', '7'};

namespace {

// Steering keys by player (rows) and direction up, right, down, left. Player
// 4's are the digits of the number row or of the keypad with Num Lock on.
constexpr uint8_t SteeringKeys[5][4] = {
    {},
    {'W', 'D', 'S', 'A'},
    {'P', '\'', ';', 'L'},
    {129, 132, 134, 131},
    {'8', '6', '5', '4'},
};

void Steer(PlayerState& player, int16_t direction) {
    if (player.direction != direction) {
        player.direction = direction;
        player.speed = 1;
    } else if (player.speed == 0) {
        player.speed = 1;
    }
}

}  // namespace

uint8_t PlayKey(uint8_t code) {
    code = UpperCaseKey(code);
    return code < 27 ? uint8_t(code + 64) : code;
}

void SteerByKey(uint8_t key) {
    for (int k = 1; k <= PlayerCount; ++k)
        for (int d = 0; d < 4; ++d)
            if (SteeringKeys[k][d] == key) Steer(Players[k], int16_t(d + 1));
}

int FiringPlayer(uint8_t key) {
    for (int k = 1; k <= PlayerCount; ++k)
        if (FireKeys[k] == key) return k;
    return 0;
}

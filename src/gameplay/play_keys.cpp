// The key table of play.
#include "gameplay/play_keys.h"
#include "gameplay/play_state.h"
#include "input/keycodes.h"
#include "platform/key_table.h"
#include "services/game_state.h"

namespace {

uint8_t PlayCode(Keystroke key) { return PlayKey(KeyCodeForKeystroke(key.character, key.scanCode)); }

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

uint8_t FireKey(int player) { return PlayCode(PlayKeystroke(player, ActionFire)); }

uint8_t QuitKey() { return PlayCode(QuitKeystroke()); }

void SteerByKey(uint8_t key) {
    for (int k = 1; k <= PlayerCount; ++k)
        for (int d = ActionUp; d <= ActionLeft; ++d)
            if (PlayCode(PlayKeystroke(k, PlayAction(d))) == key) Steer(Players[k], int16_t(d + 1));
}

int FiringPlayer(uint8_t key) {
    for (int k = 1; k <= PlayerCount; ++k)
        if (FireKey(k) == key) return k;
    return 0;
}

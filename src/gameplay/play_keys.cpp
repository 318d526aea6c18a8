// The key table of play.
#include "gameplay/play_keys.h"
#include "gameplay/play_state.h"
#include "platform/key_table.h"
#include "services/game_state.h"

namespace {

// Matches a key code against the codes the key table gives for each player's actions, to steer or
// to name who fires.
void Steer(PlayerState& player, Direction direction) {
    if (player.direction != direction) {
        player.direction = direction;
        // A turn drops the speed to 1, and MovePlayer builds it up again.
        player.speed = 1;
    } else if (player.speed == 0) {
        player.speed = 1;
    }
}

}  // namespace

uint8_t FireKey(int player) { return PlayKeyForKeystroke(PlayKeystroke(player, ActionFire)); }

uint8_t QuitKey() { return PlayKeyForKeystroke(QuitKeystroke()); }

void SteerByKey(uint8_t key) {
    for (int k = 1; k <= PlayerCount; ++k)
        for (int d = ActionUp; d <= ActionLeft; ++d)
            if (PlayKeyForKeystroke(PlayKeystroke(k, PlayAction(d))) == key) Steer(Players[k], Direction(d + 1));
}

int FiringPlayer(uint8_t key) {
    // If players share a fire key, the lowest number wins.
    for (int k = 1; k <= PlayerCount; ++k)
        if (FireKey(k) == key) return k;
    return 0;
}

/*
 * Carries keys of play from a joined machine to the host's game. TakeOwnKeyTable must run before
 * OwnKey, which turns a typed key into an action by the codes kept in OwnCodes. At the host,
 * PushJoinedKey turns the action back into a keystroke, while HostKeyActs holds back host keys
 * that belong to joined players.
 */
#include "platform/net/seat_keys.h"

#include "platform/key_codes.h"
#include "platform/key_owners.h"
#include "platform/key_table.h"
#include "platform/keyboard/key_queue.h"

namespace {

// Joined machines' keys leave most of the key queue to the host's own.
constexpr int JoinedKeysRoom = 4;

// All 0 until TakeOwnKeyTable fills it; OwnKey never matches code 0, so until then no key has an
// action.
uint8_t OwnCodes[KeyTablePlayers][PlayActionCount];

// The code the play loop reads for a typed key (by its position).
uint8_t PlayCodeOf(Keystroke typed) { return PlayKeyForKeystroke(UsKeystroke(typed)); }

}  // namespace

void TakeOwnKeyTable() {
    for (int player = 1; player <= KeyTablePlayers; ++player)
        for (int action = 0; action < PlayActionCount; ++action)
            OwnCodes[player - 1][action] = PlayKeyForKeystroke(PlayKeystroke(player, PlayAction(action)));
}

NetKey OwnKey(Keystroke typed) {
    uint8_t code = PlayCodeOf(typed);
    // When several players share a code, the lowest player's action is found first.
    for (const auto& player : OwnCodes)
        for (int action = 0; action < PlayActionCount; ++action)
            if (code != 0 && player[action] == code) return {typed, uint8_t(action)};
    return {typed, NoPlayAction};
}

bool PushJoinedKey(const NetKey& key, int player) {
    Keystroke stroke;
    switch (CurrentKeyOwners()) {
    case KeyOwners::Host: return true;
    case KeyOwners::Players:
        if (key.action == NoPlayAction) return true;
        stroke = PlayKeystroke(player, PlayAction(key.action));
        break;
    case KeyOwners::NameEntry:
        if (NameEntryPlayer() != player) return true;
        stroke = key.typed;
        break;
    }
    // Checked only after the cases that drop a key, so an unwanted key never waits for room.
    if (KeyQueueCount() >= JoinedKeysRoom) return false;
    KeyQueuePushJoined(stroke);
    return true;
}

bool HostKeyActs(Keystroke typed, bool (*playedByJoined)(int player)) {
    if (CurrentKeyOwners() != KeyOwners::Players) return true;
    uint8_t code = PlayCodeOf(typed);
    for (int player = 1; player <= KeyTablePlayers; ++player) {
        if (!playedByJoined(player)) continue;
        for (int action = 0; action < PlayActionCount; ++action)
            if (PlayKeyForKeystroke(PlayKeystroke(player, PlayAction(action))) == code) return false;
    }
    return true;
}

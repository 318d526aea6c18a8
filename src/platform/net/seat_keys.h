// Keys between the machines of a network game. A joined machine reads its
// keys by its own key table (its KELDORAN.INI, taken before the host's
// settings replace it): a key of play of any player there is that action
// for the machine's own player. The host types it as the key of that action
// of that player in its own table, so that the game reads it as always.
#pragma once
#include "platform/net/protocol.h"

// The joined machine's own keys of play, read from the settings now.
void TakeOwnKeyTable();
// A key typed here, with the action of play the own table gives it.
NetKey OwnKey(Keystroke typed);

// Host: hands a joined machine's key to the game when the game takes that
// player's keys now (KeyOwners), as the host's keystroke; a key the game does
// not take from that machine now is dropped (true), one it takes waits while
// the key queue has no room for it (false).
bool PushJoinedKey(const NetKey& key, int player);
// Host: false for a key of this keyboard that is a key of play of a player
// a connected joined machine plays (playedByJoined), while the players play.
bool HostKeyActs(Keystroke typed, bool (*playedByJoined)(int player));

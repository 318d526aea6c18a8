// Whose keys the game takes, for network play. A joined machine's keys count
// only while the players play (as the keys of play of its own player) and
// while its own player enters a name; the menu, the other prompts and the
// quit question belong to the host's keyboard. The game says which holds.
#pragma once
#include <cstdint>

enum class KeyOwners : uint8_t { Host, Players, NameEntry };

// namePlayer: the player 1..4 who enters a name (NameEntry). A change drops
// the joined machines' keys still waiting, so that none is read in the next.
void SetKeyOwners(KeyOwners owners, int namePlayer = 0);
KeyOwners CurrentKeyOwners();
int NameEntryPlayer();

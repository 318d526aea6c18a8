/*
 * Keeps who the keyboard's keys go to and, for name entry, which player; changing either drops the
 * joined machines' keys still queued.
 */
#include "platform/key_owners.h"

#include "platform/keyboard/key_queue.h"

namespace {
KeyOwners Owners = KeyOwners::Host;
int NamePlayer = 0;
}  // namespace

void SetKeyOwners(KeyOwners owners, int namePlayer) {
    if (owners != KeyOwners::NameEntry) namePlayer = 0;
    if (owners == Owners && namePlayer == NamePlayer) return;
    Owners = owners;
    NamePlayer = namePlayer;
    KeyQueueDropJoined();
}

KeyOwners CurrentKeyOwners() { return Owners; }

int NameEntryPlayer() { return NamePlayer; }

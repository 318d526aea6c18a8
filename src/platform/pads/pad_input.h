// Game pads as keys of the one keyboard, shared by every backend: a pad
// belongs to one player and presses and releases that player's keys through
// the typematic repeat, by the button tables of the settings (one for play,
// one for everything else; platform/pads.h switches them). The d-pad and the
// left stick beyond the dead zone are the same four directions.
//
// Places: pads go to players 1..4 in the order they connect, unless the
// settings pin a pad (by name or GUID) to a player. A player's place
// remembers its pad, so a pad that comes back gets its player back; among
// identical pads, the first free place of that kind. A pad that finds no
// free place types nothing.
#pragma once
#include <cstdint>
#include <string>

#include "platform/pads/pad_names.h"

// id: the backend's name for the pad while it is connected.
void PadConnected(int id, const std::string& name, const std::string& guid);
void PadDisconnected(int id, uint64_t nowMilliseconds);  // lets go of what it held
void PadButtonChanged(int id, PadButton button, bool pressed, uint64_t nowMilliseconds);
// value -1..1 (sticks: negative is left or up).
void PadAxisMoved(int id, PadAxis axis, double value, uint64_t nowMilliseconds);

// The player 1..4 of a connected pad; 0 for none.
int PadPlayer(int id);

// The name of the connected pad of player 1..4; "" for none.
std::string PadNameOfPlayer(int player);

// While the player's menu is open the pads steer it (d-pad and stick the
// cursor keys, A Enter, B and Back Esc, Start and Guide F10) whatever the
// settings' tables say.
void PadsSetMenu(bool open);

// True while the play loop's frames run (platform/pads.h).
bool PadsInPlay();

// No pads, no places remembered, outside play.
void PadsReset();

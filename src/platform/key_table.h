// The keys of play as the settings file KELDORAN.INI gives them (its
// defaults otherwise): each player's steering and fire keys and the quit
// key, as the keystrokes they type. The table is checked when it is read:
// no two of its keys type the same for the play loop.
#pragma once
#include <cstdint>

#include "platform/keyboard.h"

enum PlayAction : uint8_t { ActionUp, ActionRight, ActionDown, ActionLeft, ActionFire, PlayActionCount };
constexpr int KeyTablePlayers = 4;

// player 1..4; actions in the order of the game's directions, then fire.
Keystroke PlayKeystroke(int player, PlayAction action);
Keystroke QuitKeystroke();

// True when the play loop takes every waiting key in a frame (KELDORAN.INI
// [play] every key each frame); false, as the game always did, one a frame.
bool PlayTakesEveryKey();

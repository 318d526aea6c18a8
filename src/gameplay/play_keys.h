// The keys of play: steering and fire keys of the four players and the quit
// key, as the settings give them (platform/key_table.h), read as key codes.
#pragma once
#include <cstdint>

#include "platform/key_codes.h"

// The fire key of player 1..4 and the quit key, as PlayKey gives them.
uint8_t FireKey(int player);
uint8_t QuitKey();

// Steers the player whose steering key this is; nothing for other keys and
// for players above PlayerCount.
void SteerByKey(uint8_t key);

// The player 1..PlayerCount whose fire key this is, or 0.
int FiringPlayer(uint8_t key);

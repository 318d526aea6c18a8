// The keys of play: steering and fire keys of the four players and the quit
// key, as the settings give them (platform/key_table.h), read as key codes.
#pragma once
#include <cstdint>

constexpr uint8_t F1Key = 138;

// The fire key of player 1..4 and the quit key, as PlayKey gives them.
uint8_t FireKey(int player);
uint8_t QuitKey();

// A character with a..z made upper case.
inline uint8_t UpperCaseKey(uint8_t c) { return c >= 'a' && c <= 'z' ? uint8_t(c - 32) : c; }

// A key code as the play loop reads it: upper case, and Ctrl+letter (codes
// below 27) as the letter.
uint8_t PlayKey(uint8_t code);

// Steers the player whose steering key this is; nothing for other keys and
// for players above PlayerCount.
void SteerByKey(uint8_t key);

// The player 1..PlayerCount whose fire key this is, or 0.
int FiringPlayer(uint8_t key);

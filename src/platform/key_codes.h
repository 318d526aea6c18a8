// Keystrokes as the one-byte key codes the game reads, and as the codes of
// play: one rule for the game's key reading and for the settings reader,
// which refuses keys of play that the play loop could not tell apart.
#pragma once
#include <cstdint>

#include "platform/keyboard.h"

// The key code of F1, which skips a level in cheat mode (KeyCodeForScanCode(59)).
constexpr uint8_t F1Key = 138;

// The key code of a keystroke without a character, by its scan code; 0 for
// scan codes the table does not list.
uint8_t KeyCodeForScanCode(uint8_t scanCode);
// The key code of a keystroke: its character, or by its scan code when it
// has none.
uint8_t KeyCodeForKeystroke(uint8_t character, uint8_t scanCode);

// A character with a..z made upper case.
inline uint8_t UpperCaseKey(uint8_t c) { return c >= 'a' && c <= 'z' ? uint8_t(c - 32) : c; }

// A key code as the play loop reads it: upper case, and Ctrl+letter (codes
// below 27) as the letter.
uint8_t PlayKey(uint8_t code);
// The play code of a keystroke: PlayKey of its key code.
uint8_t PlayKeyForKeystroke(Keystroke key);

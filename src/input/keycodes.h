// Keystrokes as one-byte key codes; shared by the game and the set-up program.
#pragma once
#include <cstdint>

#include "platform/key_codes.h"

extern uint8_t LastScanCode;  // scan code of the keystroke read last

// True when a keystroke is waiting (the console library's test).
bool KeyPressed();
// Waits for the next keystroke; returns its character byte (0 for none).
uint8_t ReadKeyRaw();
// Waits for the next keystroke; returns its key code (KeyCodeForKeystroke:
// 128..222 for keys without a character).
uint8_t ReadKeyCode();
// Reads and discards every waiting keystroke.
void DiscardKeys();

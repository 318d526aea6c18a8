// Keystrokes as one-byte key codes; shared by the game and the set-up program.
#pragma once
#include <cstdint>

extern uint8_t LastScanCode;  // scan code of the keystroke read last

// True when a keystroke is waiting (the console library's test).
bool KeyPressed();
// Waits for the next keystroke; returns its character byte (0 for none).
uint8_t ReadKeyRaw();
// Waits for the next keystroke; returns its key code (128..222 for keys
// without a character).
uint8_t ReadKeyCode();
// Waits for the next keystroke; returns the key code that a US keyboard
// gives for the same key (the play keys are positions, whatever the layout).
uint8_t ReadPositionKeyCode();
// The key code of a keystroke without a character, by its scan code; 0 for
// scan codes the table does not list.
uint8_t KeyCodeForScanCode(uint8_t scanCode);
// The key code of a keystroke: its character, or by its scan code when it
// has none (what ReadKeyCode returns for it).
uint8_t KeyCodeForKeystroke(uint8_t character, uint8_t scanCode);
// Reads and discards every waiting keystroke.
void DiscardKeys();

// The keyboard device: a queue of at most 15 keystrokes, each a pair
// (character byte, PC scan code) as the PC BIOS keyboard service delivers them.
#pragma once
#include <cstdint>

struct Keystroke {
    uint8_t character;  // 0 for keys without a character
    uint8_t scanCode;
};

constexpr int KeyboardQueueSize = 15;

// True when a keystroke is queued. Does not wait and does not take an idle step.
bool KeyboardHasKey();

// Removes and returns the oldest keystroke; waits (in idle steps) while the
// queue is empty.
Keystroke KeyboardRead();

// The keystroke a US keyboard gives for the key of typed (its scan code):
// how the play loop reads its keys, by position, whatever the layout typed
// (a keystroke holds the layout's character and the key's position).
Keystroke UsKeystroke(Keystroke typed);

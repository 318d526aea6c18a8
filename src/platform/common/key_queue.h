// The keyboard buffer of both backends: at most KeyboardQueueSize
// keystrokes, like the PC's; keystrokes that do not fit are dropped.
#pragma once
#include "platform/keyboard.h"

// Appends a keystroke; false (and nothing queued) when the buffer is full.
bool KeyQueuePush(Keystroke key);
int KeyQueueCount();
void KeyQueueClear();
// The oldest keystroke, taking idle steps while the buffer is empty (the
// backends' KeyboardRead).
Keystroke KeyQueueWait();

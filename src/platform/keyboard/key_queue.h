// The keyboard buffer of both backends: at most KeyboardQueueSize
// keystrokes, like the PC's; keystrokes that do not fit are dropped.
#pragma once
#include "platform/keyboard.h"

// A filter sees every keystroke before it is queued and keeps those it
// returns true for (the player's menu takes its keys this way).
void SetKeystrokeFilter(bool (*filter)(Keystroke key));

// A hold sees every keystroke the filter left and keeps those it returns true
// for, to queue them later itself (network play holds this machine's keys as
// long as a joined machine's take to act).
void SetKeystrokeHold(bool (*hold)(Keystroke key));

// Appends a keystroke (unless the filter or the hold takes it); false (and nothing queued) when the buffer is full.
bool KeyQueuePush(Keystroke key);
// The same without the filter: keys typed on another machine (network play).
bool KeyQueuePushUnfiltered(Keystroke key);
int KeyQueueCount();
void KeyQueueClear();
// Removes the oldest keystroke into *key; false when the buffer is empty.
bool KeyQueuePop(Keystroke* key);
// The oldest keystroke, taking idle steps while the buffer is empty (the
// set-up program's KeyboardRead).
Keystroke KeyQueueWait();

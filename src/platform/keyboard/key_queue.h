// The keyboard buffer of both backends: at most KeyboardQueueSize
// keystrokes, like the PC's; keystrokes that do not fit are dropped.
#pragma once
#include "platform/keyboard.h"

// A filter sees every keystroke before it is queued and keeps those it
// returns true for (the player's menu takes its keys this way).
void SetKeystrokeFilter(bool (*filter)(Keystroke key));

// A gate sees every keystroke of this machine's keyboard the filter left and
// drops those it returns false for (a network host: keys of players that
// joined machines play).
void SetLocalKeyGate(bool (*gate)(Keystroke key));

// A hold sees every keystroke the filter and the gate left and keeps those it
// returns true for, to queue them later itself with KeyQueuePushUnfiltered
// (network play holds this machine's keys as long as a joined machine's take
// to act).
void SetKeystrokeHold(bool (*hold)(Keystroke key));

// Appends a keystroke (unless the filter or the hold takes it or the gate
// drops it); false (and nothing queued) when the buffer is full.
bool KeyQueuePush(Keystroke key);
// A keystroke of this machine's keyboard past the filter, gate and hold (one
// the hold kept, now due).
bool KeyQueuePushUnfiltered(Keystroke key);
// A key typed on a joined machine (network play), past the filter and gate;
// marked as such until it is read or dropped.
bool KeyQueuePushJoined(Keystroke key);
// Drops every joined machine's key still queued, keeping the order of the rest.
void KeyQueueDropJoined();
int KeyQueueCount();
void KeyQueueClear();
// Removes the oldest keystroke into *key; false when the buffer is empty.
bool KeyQueuePop(Keystroke* key);
// The oldest keystroke, taking idle steps while the buffer is empty (the
// set-up program's KeyboardRead).
Keystroke KeyQueueWait();

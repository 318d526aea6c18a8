// Control of the headless terminal, for the set-up program's tests: the cells
// stay in memory (TerminalCells) and keystrokes come from a script.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/keyboard.h"

// Back to the start state: cells blank, cursor shown at (1, 1), colours on,
// no keystrokes queued, no missing keys counted, no screens kept.
void HeadlessTerminalReset();
void HeadlessTerminalSetColours(bool colours);

// Queues a keystroke; the program reads them in order. A read after the last
// one gives Esc, so every menu ends, and counts as a missing key.
void HeadlessTerminalPushKey(Keystroke key);
int HeadlessTerminalMissingKeys();

// The cells as they were at each read, in order: the screens the keys answered.
const std::vector<std::vector<uint8_t>>& HeadlessTerminalScreensAtKeys();

// Where the cursor was put last (1-based).
void HeadlessTerminalCursor(int* column, int* row);

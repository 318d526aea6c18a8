// The raw devices that each backend provides under the journal
// (platform/journal/journal.h): the device functions of the platform headers
// read these, and record them, unless a journal replays.
#pragma once
#include <cstdint>

#include "platform/audio.h"
#include "platform/journal/journal_codec.h"

// Monotonic microseconds since the program started (virtual for headless).
uint64_t BackendMicroseconds();
uint32_t BackendTimeOfDay();
bool BackendPrinterWrite(uint8_t byte);
bool BackendAudioOpen(int requestedRate, AudioFillRoutine fill, int* actualRate);
bool BackendDisplayOpen();

// Lets time pass for one wait of the game (kind is one of the four waits),
// serving the window and delivering the timer ticks that fall due
// (ServeTimer). IdleStep lasts about 1 ms; IdleUntil ends at the deadline;
// FrameWait after the next tick; Retrace at the deadline (the start of the
// next refresh). A real-time backend also ends a wait other than Retrace at a
// tick, input or a quit request; headless steps 1 ms for each of the first
// three.
void BackendWait(JournalKind kind, uint64_t deadlineMicroseconds);

// The same wait in a replay: virtual time moves exactly as in BackendWait;
// a real-time backend serves the window and sleeps until paceUntil (0: not).
void BackendReplayWait(JournalKind kind, uint64_t deadlineMicroseconds, uint64_t paceUntil);

// Serves the window without sleeping (a live replay waiting for bytes).
void BackendServe();

// The player's menu holds the game (platform/menu): between BackendHoldGame
// (true) and (false) the game's clock, timer and sound stand still, and
// BackendMenuStep takes the place of the game's waits: it serves the window
// and the menu's input, presents the picture and sleeps a little, without
// delivering ticks.
void BackendHoldGame(bool held);
void BackendMenuStep();

// The display settings changed (the player's menu): full screen and scaling
// take effect at once where there is a window.
void BackendDisplaySettingsChanged();

// True when a window shows the game, so that a message can wait there for
// the player (SDL); false headless and in the browser, whose page stays.
bool BackendShowsWindow();

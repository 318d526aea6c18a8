// The rule that ends a wait of the game in a backend that runs in real time
// (the window and the browser): serve the devices and sleep until the
// earliest of the wait's end and the next timer tick, deliver the ticks that
// fell due, and stop at the end, or for any wait but the retrace at a tick,
// input or a quit request.
#pragma once
#include <cstdint>

#include "platform/journal/journal_codec.h"

// Serves the backend's devices and sleeps until wakeAt (BackendMicroseconds)
// at most; true when input came meanwhile.
using ServeAndSleepRoutine = bool (*)(uint64_t wakeAtMicroseconds);

// BackendWait of a real-time backend: an IdleStep lasts stepMicroseconds.
void RealTimeWait(JournalKind kind, uint64_t deadlineMicroseconds, uint64_t stepMicroseconds,
                  ServeAndSleepRoutine serveAndSleep);

// BackendReplayWait of a real-time backend: sleeps until paceUntil; input
// ends the pause at once, so that Esc is seen (the next wait makes up the pace).
void RealTimeReplayWait(uint64_t paceUntil, ServeAndSleepRoutine serveAndSleep);

// The rule that ends a wait of the game in a backend that runs in real time
// (the window and the browser): serve the devices and sleep until the
// earliest of the wait's end and the next timer tick, deliver the ticks that
// fell due, and stop at the end, or for any wait but the retrace at a tick,
// input or a quit request.
//
// serveAndSleep(wakeAt) serves the backend's devices and sleeps until wakeAt
// (BackendMicroseconds) at most; true when input came meanwhile. Pass a
// lambda, not a function pointer: the browser's sleep returns to the browser
// (ASYNCIFY), which the build does not follow through indirect calls.
#pragma once
#include <algorithm>
#include <cstdint>

#include "platform/journal/backend.h"
#include "platform/runtime/quit_request.h"
#include "platform/runtime/timer_schedule.h"

// BackendWait of a real-time backend: an IdleStep lasts stepMicroseconds.
template <typename ServeAndSleep>
void RealTimeWait(JournalKind kind, uint64_t deadlineMicroseconds, uint64_t stepMicroseconds,
                  ServeAndSleep serveAndSleep) {
    uint64_t end = kind == JournalKind::IdleStep ? BackendMicroseconds() + stepMicroseconds : deadlineMicroseconds;
    for (;;) {
        uint64_t ticks = TimerTicksDelivered();
        bool input = serveAndSleep(std::min(end, NextTimerTickAt()));
        uint64_t now = BackendMicroseconds();
        ServeTimer(now);
        if (now >= end) return;
        // The retrace returns at the start of the refresh, whatever came
        // meanwhile. The other waits end at a tick, input or a quit request,
        // and the game looks at what changed; waking to present the screen
        // or for nothing does not end them.
        if (kind != JournalKind::Retrace && (input || ticks != TimerTicksDelivered() || QuitRequestPending())) return;
    }
}

// BackendReplayWait of a real-time backend: sleeps until paceUntil; input
// ends the pause at once, so that Esc is seen (the next wait makes up the pace).
template <typename ServeAndSleep>
void RealTimeReplayWait(uint64_t paceUntil, ServeAndSleep serveAndSleep) {
    while (!serveAndSleep(paceUntil) && BackendMicroseconds() < paceUntil) {}
}

#include "platform/runtime/real_time_wait.h"

#include <algorithm>

#include "platform/journal/backend.h"
#include "platform/runtime/quit_request.h"
#include "platform/runtime/timer_schedule.h"

void RealTimeWait(JournalKind kind, uint64_t deadlineMicroseconds, uint64_t stepMicroseconds,
                  ServeAndSleepRoutine serveAndSleep) {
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

void RealTimeReplayWait(uint64_t paceUntil, ServeAndSleepRoutine serveAndSleep) {
    while (!serveAndSleep(paceUntil) && BackendMicroseconds() < paceUntil) {}
}

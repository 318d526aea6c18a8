// The waits of the game in the window (the rule is RealTimeWait): serve the
// window, then sleep until the earliest of the wait's end, the next timer
// tick and the next window event, all on the game's one thread. A sleep
// with the window open waits on the window's events, so input ends it at once
// and nothing polls meanwhile.
#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/journal/backend.h"
#include "platform/menu/player_menu.h"
#include "platform/runtime/idle_services.h"
#include "platform/runtime/real_time_wait.h"
#include "platform/keyboard/typematic.h"
#include "platform/sdl/internal.h"
#include "platform/sdl/wake_socket.h"

namespace {

constexpr uint64_t StepMicroseconds = 1000;
// A quit request from a signal is served at the latest after this long.
constexpr uint64_t LongestSleepMicroseconds = 50000;
// A present costs a few milliseconds; one due this close before the end of
// a sleep waits for the next wait, so that it does not delay a timer tick.
constexpr uint64_t PresentGuardMicroseconds = 4000;
// The held game's steps wake at least this often for the network and the
// menu's notices.
constexpr int MenuStepMilliseconds = 20;

// SDL waits on the window's events in whole milliseconds; the rest of a
// sleep is slept exactly, so that ticks come on time. Data at the wake
// socket ends the sleep but not the wait: the next step serves it.
bool Sleep(uint64_t wakeAt) {
    uint64_t now = BackendMicroseconds();
    if (wakeAt <= now) return false;
    if (DisplayIsOpen() && wakeAt - now >= 1000) {
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, int((wakeAt - now) / 1000))) {
            ServeSdlEventsFrom(event, BackendMicroseconds());
            return !IsWakeEvent(event);
        }
        now = BackendMicroseconds();
    }
    if (wakeAt > now) SleepOrWake(wakeAt - now);
    return false;
}

// Serves the window and sleeps until wakeAt at most; true when a window
// event ended the sleep.
bool ServeAndSleep(uint64_t wakeAt) {
    RunIdleServices();
    WakeSocketServed();
    WatchWakeSocket();
    uint64_t now = BackendMicroseconds();
    uint64_t buttonsDue = ServeSdlEvents(now);
    TypematicStep(now / 1000);
    uint64_t repeatDue = TypematicNextDueMilliseconds();
    uint64_t repeatAt = repeatDue < UINT64_MAX / 1000 ? repeatDue * 1000 : UINT64_MAX;
    wakeAt = std::min({wakeAt, now + LongestSleepMicroseconds, buttonsDue, repeatAt});
    uint64_t presentAt = ServeDisplay(now, wakeAt);
    return Sleep(wakeAt - presentAt < PresentGuardMicroseconds ? wakeAt : presentAt);
}

// The wait rule calls it directly (a lambda, not a pointer to it).
constexpr auto Serve = [](uint64_t wakeAt) { return ServeAndSleep(wakeAt); };

}  // namespace

void BackendWait(JournalKind kind, uint64_t deadlineMicroseconds) {
    RealTimeWait(kind, deadlineMicroseconds, StepMicroseconds, Serve);
}

void BackendReplayWait(JournalKind, uint64_t, uint64_t paceUntil) { RealTimeReplayWait(paceUntil, Serve); }

void BackendServe() { ServeAndSleep(0); }

void BackendHoldGame(bool held) {
    HoldSdlClock(held);
    HoldSdlAudio(held);
}

void BackendMenuStep() {
    RunIdleServices();
    WakeSocketServed();
    SDL_Event event;
    if (!DisplayIsOpen()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(MenuStepMilliseconds));
    } else if (SDL_WaitEventTimeout(&event, MenuStepMilliseconds)) {
        ServeSdlEventsFrom(event, BackendMicroseconds());
    }
    PlayerMenuServePointer();
    PresentIfChanged();
}

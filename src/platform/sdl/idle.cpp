// The idle steps: serve the window, then sleep until the next thing falls
// due. A long sleep with the window open waits on the window's events, so
// input and window changes end it at once and nothing polls meanwhile.
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>

#include "platform/common/idle_services.h"
#include "platform/idle.h"
#include "platform/sdl/internal.h"

namespace {

constexpr uint64_t StepMicroseconds = 1000;
// Sleeps shorter than this are not worth waiting on the window's events:
// SDL counts in whole milliseconds and reads the window on each wait.
constexpr uint64_t EventWaitMinimumMicroseconds = 2000;
// A quit request from a signal is served at the latest after this long.
constexpr uint64_t LongestSleepMicroseconds = 50000;

std::mutex WakeMutex;
std::condition_variable WakeSignal;
uint64_t Wakes = 0;            // PlatformIdleWake calls so far
uint64_t WakesSeen = 0;        // Wakes when the last step ended
bool WaitingOnEvents = false;  // a wakeable step waits on the window's events

// A wakeable step must not sleep after a wake its caller may not have seen.
bool WakePending(bool wakeable) { return wakeable && Wakes != WakesSeen; }

// Waits on the window's events for the whole milliseconds before wakeAt;
// returns whether an event (or PlatformIdleWake) ended the wait.
bool WaitOnEvents(uint64_t wakeAt, bool wakeable) {
    {
        std::lock_guard<std::mutex> lock(WakeMutex);
        if (WakePending(wakeable)) return true;
        WaitingOnEvents = wakeable;
    }
    uint64_t now = SteadyMicroseconds();
    SDL_Event event;
    int got = wakeAt > now ? SDL_WaitEventTimeout(&event, int((wakeAt - now) / 1000)) : 0;
    {
        // No wake event is pushed after this, so none can reach SDL while
        // the display closes.
        std::lock_guard<std::mutex> lock(WakeMutex);
        WaitingOnEvents = false;
    }
    if (got) ServeSdlEventsFrom(event, SteadyMicroseconds());
    return got != 0;
}

void Sleep(uint64_t wakeAt, bool wakeable) {
    uint64_t now = SteadyMicroseconds();
    if (wakeAt <= now) return;
    if (DisplayIsOpen() && wakeAt - now >= EventWaitMinimumMicroseconds && WaitOnEvents(wakeAt, wakeable)) return;
    std::unique_lock<std::mutex> lock(WakeMutex);
    now = SteadyMicroseconds();
    if (wakeAt > now)
        WakeSignal.wait_for(lock, std::chrono::microseconds(wakeAt - now), [wakeable] { return WakePending(wakeable); });
}

}  // namespace

void SdlIdleStep(uint64_t until, bool wakeable) {
    uint64_t now = SteadyMicroseconds();
    uint64_t wakeAt = std::min({until, now + LongestSleepMicroseconds, ServeSdlEvents(now)});
    ServeSdlQuit();
    RunIdleServices();
    Sleep(ServeDisplay(now, wakeAt), wakeable);
    std::lock_guard<std::mutex> lock(WakeMutex);
    WakesSeen = Wakes;
}

void PlatformIdle() { SdlIdleStep(SteadyMicroseconds() + StepMicroseconds, false); }

void PlatformIdleUntil(uint64_t deadlineMilliseconds) {
    bool frameWait = deadlineMilliseconds == NoIdleDeadline;
    SdlIdleStep(deadlineMilliseconds < UINT64_MAX / 1000 ? deadlineMilliseconds * 1000 : UINT64_MAX, frameWait);
}

void PlatformIdleWake() {
    std::lock_guard<std::mutex> lock(WakeMutex);
    ++Wakes;
    WakeSignal.notify_one();
    if (WaitingOnEvents) {
        SDL_Event event{};
        event.type = SDL_USEREVENT;
        SDL_PushEvent(&event);
    }
}

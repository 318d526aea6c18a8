// The timer device on the backend clock. The schedule keeps absolute due
// times (tick k at base + k / rate), so it never drifts.
#include "platform/runtime/timer_schedule.h"

#include "platform/journal/backend.h"
#include "platform/journal/journal_io.h"
#include "platform/timer.h"

namespace {

// After a stall longer than this (a suspended process) the schedule starts
// again instead of catching up with a burst of ticks.
constexpr uint64_t MaxLagMicroseconds = 250000;

TimerDeviceRoutine Routine = nullptr;
unsigned Rate = 0;
uint64_t Base = 0;
uint64_t Ticks = 0;  // of the current schedule
uint64_t Delivered = 0;
bool InRoutine = false;

uint64_t TickTime(uint64_t tick) { return Base + tick * 1000000 / Rate; }

// A routine that waits would take ticks from inside a tick; the routine is
// then not entered a second time.
void CallRoutine() {
    if (InRoutine || Routine == nullptr) return;
    InRoutine = true;
    ++Delivered;
    Routine();
    InRoutine = false;
}

}  // namespace

void TimerDeviceStart(unsigned rate, TimerDeviceRoutine routine) {
    if (rate == 0 || routine == nullptr) {
        TimerDeviceStop();
        return;
    }
    Routine = routine;
    Rate = rate;
    Base = BackendMicroseconds();
    Ticks = 0;
}

void TimerDeviceStop() { Routine = nullptr; }

uint64_t NextTimerTickAt() { return Routine != nullptr ? TickTime(Ticks + 1) : UINT64_MAX; }

void ServeTimer(uint64_t now) {
    if (CurrentJournalMode() == JournalMode::Replay || InRoutine) return;
    while (Routine != nullptr && TickTime(Ticks + 1) <= now) {
        uint64_t due = TickTime(++Ticks);
        CallRoutine();
        if (now - due > MaxLagMicroseconds) {
            Base = now;
            Ticks = 0;
        }
    }
}

uint64_t TimerTicksDelivered() { return Delivered; }

void ReplayTimerTicks(uint32_t count) {
    for (uint32_t i = 0; i < count; ++i) CallRoutine();
}

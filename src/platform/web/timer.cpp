// The periodic timer, called from the idle steps when its ticks fall due.
// Ticks are scheduled by absolute times (tick n at n / rate seconds after the
// start), so they do not drift.
#include <limits>

#include "platform/timer.h"
#include "platform/web/internal.h"

namespace {

// After a stall longer than this (a hidden tab, whose timers the browser
// slows down) the schedule starts again instead of catching up with a burst.
constexpr double MaxLagMilliseconds = 250;

TimerDeviceRoutine Routine = nullptr;
unsigned Rate = 0;
double Origin = 0;
uint64_t Ticks = 0;
bool InRoutine = false;

double DueAt(uint64_t tick) { return Origin + static_cast<double>(tick) * 1000.0 / Rate; }

}  // namespace

void TimerDeviceStart(unsigned rate, TimerDeviceRoutine routine) {
    TimerDeviceStop();
    if (rate == 0 || routine == nullptr) return;
    Routine = routine;
    Rate = rate;
    Origin = WebNowMilliseconds();
    Ticks = 0;
}

void TimerDeviceStop() { Routine = nullptr; }

double ServeTimer(double now) {
    // A routine that takes an idle step must not be entered again from it.
    if (InRoutine) return std::numeric_limits<double>::infinity();
    InRoutine = true;
    while (Routine != nullptr && DueAt(Ticks + 1) <= now) {
        if (now - DueAt(Ticks + 1) > MaxLagMilliseconds) {
            Origin = now - 1000.0 / Rate;
            Ticks = 0;
        }
        ++Ticks;
        Routine();
    }
    InRoutine = false;
    return Routine != nullptr ? DueAt(Ticks + 1) : std::numeric_limits<double>::infinity();
}

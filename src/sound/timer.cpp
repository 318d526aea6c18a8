#include "sound/timer.h"

#include "platform/timer.h"

namespace {

constexpr uint32_t TimerInputClock = 1193182;
// The device's rate before SetTimerRate: the input clock over a count of 65536.
constexpr unsigned StandardRate = TimerInputClock / 65536;
constexpr uint16_t MinimumRate = 19;  // lower rates give a count above 16 bits

void EmptyRoutine() {}

TimerRoutine TimerCallback = EmptyRoutine;
uint16_t InstallCount = 0;
uint16_t Divisor = 0;

// The routine may change between ticks, so the device calls it through here.
void TimerHandler() { TimerCallback(); }

}  // namespace

void InitTimer() {
    if (InstallCount != 0) return;
    TimerCallback = EmptyRoutine;
    TimerDeviceStart(StandardRate, TimerHandler);
    Divisor = 0xFFFF;
    ++InstallCount;
}

void SetTimerRate(uint16_t rate) {
    if (InstallCount == 0 || rate < MinimumRate) return;
    Divisor = uint16_t(TimerInputClock / rate);
    TimerDeviceStart(rate, TimerHandler);
}

void SetTimerCallback(TimerRoutine routine) { TimerCallback = routine != nullptr ? routine : EmptyRoutine; }

void DoneTimer() {
    if (InstallCount == 0) return;
    TimerDeviceStop();
    --InstallCount;
}

void RestoreClock() {}

uint16_t TimerDivisor() { return Divisor; }

bool TimerInstalled() { return InstallCount != 0; }

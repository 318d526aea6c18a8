// The virtual clock: it moves only in idle steps, and everything that falls
// due in virtual time (timer ticks, script commands, audio) happens there.
#include <cstdint>

#include "platform/clock.h"
#include "platform/common/idle_services.h"
#include "platform/headless/headless.h"
#include "platform/headless/internal.h"
#include "platform/idle.h"
#include "platform/lifecycle.h"
#include "platform/timer.h"

uint64_t VirtualNow = 0;
uint64_t NextTimerTickAt = UINT64_MAX;

namespace {

constexpr uint64_t MicrosecondsPerHundredth = 10000;

uint32_t StartTimeOfDay = 0;
void (*IdleHook)(uint64_t) = nullptr;
uint64_t TimeLimit = UINT64_MAX;

// Tick k of the timer falls due at TimerBase + k * 1 s / TimerRate, so the
// schedule never drifts.
TimerDeviceRoutine TimerRoutine = nullptr;
unsigned TimerRate = 0;
uint64_t TimerBase = 0;
uint64_t TimerTicks = 0;
bool InTimerRoutine = false;

uint64_t TickTime(uint64_t tick) { return TimerBase + tick * 1000000 / TimerRate; }

}  // namespace

void VirtualStep(uint64_t delta) {
    ServeHeadlessQuit();
    RunIdleServices();
    if (IdleHook != nullptr) IdleHook(VirtualNow);
    VirtualNow += delta;
    if (VirtualNow >= NextTimerTickAt) DeliverTimerTicks();
    if (VirtualNow >= NextAudioChunkAt) RenderDueAudio();
    if (VirtualNow > TimeLimit) {
        TimeLimit = UINT64_MAX;
        PlatformExit(124);
    }
}

void PlatformIdle() { VirtualStep(1000); }

// Virtual time never sleeps: a wait with a deadline steps as PlatformIdle does.
void PlatformIdleUntil(uint64_t) { PlatformIdle(); }

void PlatformIdleWake() {}

void DeliverTimerTicks() {
    // A routine that waits would step the clock from inside a tick; the tick
    // is then not entered a second time.
    if (InTimerRoutine) return;
    InTimerRoutine = true;
    uint64_t now = VirtualNow;
    while (TimerRoutine != nullptr && TickTime(TimerTicks + 1) <= now) {
        ++TimerTicks;
        TimerRoutine();
    }
    NextTimerTickAt = TimerRoutine != nullptr ? TickTime(TimerTicks + 1) : UINT64_MAX;
    InTimerRoutine = false;
}

void TimerDeviceStart(unsigned rate, TimerDeviceRoutine routine) {
    if (rate == 0 || routine == nullptr) {
        TimerDeviceStop();
        return;
    }
    TimerRoutine = routine;
    TimerRate = rate;
    TimerBase = VirtualNow;
    TimerTicks = 0;
    NextTimerTickAt = TickTime(1);
}

void TimerDeviceStop() {
    TimerRoutine = nullptr;
    NextTimerTickAt = UINT64_MAX;
}

uint32_t ClockTimeOfDay() {
    return static_cast<uint32_t>((StartTimeOfDay + VirtualNow / MicrosecondsPerHundredth) % HundredthsPerDay);
}

uint64_t ClockMilliseconds() { return VirtualNow / 1000; }

void HeadlessSetTimeOfDay(uint32_t hundredthsSinceMidnight) {
    // Set so that the clock reads exactly this now, whatever time has passed.
    uint64_t passed = VirtualNow / MicrosecondsPerHundredth % HundredthsPerDay;
    StartTimeOfDay = static_cast<uint32_t>((hundredthsSinceMidnight % HundredthsPerDay + HundredthsPerDay - passed) %
                                           HundredthsPerDay);
}

uint64_t HeadlessNowMicroseconds() { return VirtualNow; }

void HeadlessAdvance(uint64_t microseconds) {
    uint64_t target = VirtualNow + microseconds;
    while (VirtualNow < target) PlatformIdle();
}

void HeadlessSetIdleHook(void (*hook)(uint64_t nowMicroseconds)) { IdleHook = hook; }

void HeadlessSetTimeLimit(uint64_t microseconds) { TimeLimit = microseconds; }

void ResetHeadlessClock() {
    VirtualNow = 0;
    StartTimeOfDay = 12u * 60 * 60 * 100;
    IdleHook = nullptr;
    TimeLimit = UINT64_MAX;
    TimerDeviceStop();
    InTimerRoutine = false;
}

// The virtual clock: it moves only in idle steps, and everything that falls
// due in virtual time (timer ticks, script commands, key repeats, audio)
// happens there.
#include <cstdint>

#include "platform/clock.h"
#include "platform/journal/backend.h"
#include "platform/menu/player_menu.h"
#include "platform/runtime/idle_services.h"
#include "platform/runtime/timer_schedule.h"
#include "platform/keyboard/typematic.h"
#include "platform/headless/headless.h"
#include "platform/headless/internal.h"
#include "platform/idle.h"
#include "platform/lifecycle.h"
#include "platform/timer.h"

uint64_t VirtualNow = 0;

namespace {

constexpr uint64_t MicrosecondsPerHundredth = 10000;

uint32_t StartTimeOfDay = 0;
void (*IdleHook)(uint64_t) = nullptr;
uint64_t TimeLimit = UINT64_MAX;
// Time that passed while the player's menu held the game: the script and the
// time limit count it, the game's clock does not.
uint64_t HeldMicroseconds = 0;

void CheckTimeLimit() {
    if (VirtualNow + HeldMicroseconds > TimeLimit) {
        TimeLimit = UINT64_MAX;
        PlatformExit(124);
    }
}

}  // namespace

void VirtualStep(uint64_t delta) {
    RunIdleServices();
    if (IdleHook != nullptr) IdleHook(VirtualNow + HeldMicroseconds);
    VirtualNow += delta;
    TypematicStep(VirtualNow / 1000);
    ServeTimer(VirtualNow);
    if (VirtualNow >= NextAudioChunkAt) RenderDueAudio();
    CheckTimeLimit();
}

void BackendHoldGame(bool) {}

// A step of 1 ms for the script alone; no tick, key repeat or sound.
void BackendMenuStep() {
    RunIdleServices();
    if (IdleHook != nullptr) IdleHook(VirtualNow + HeldMicroseconds);
    HeldMicroseconds += 1000;
    PlayerMenuServePointer();
    CheckTimeLimit();
}

// Virtual time never sleeps: every wait but the retrace is one step of 1 ms,
// whatever its deadline, and a replay steps exactly as the recording did.
void BackendWait(JournalKind kind, uint64_t deadlineMicroseconds) {
    if (kind != JournalKind::Retrace) return VirtualStep(1000);
    while (VirtualNow < deadlineMicroseconds)
        VirtualStep(deadlineMicroseconds - VirtualNow < 1000 ? deadlineMicroseconds - VirtualNow : 1000);
}

void BackendReplayWait(JournalKind kind, uint64_t deadlineMicroseconds, uint64_t) {
    BackendWait(kind, deadlineMicroseconds);
}

void BackendServe() {}

uint32_t BackendTimeOfDay() {
    return static_cast<uint32_t>((StartTimeOfDay + VirtualNow / MicrosecondsPerHundredth) % HundredthsPerDay);
}

uint64_t BackendMicroseconds() { return VirtualNow; }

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
    HeldMicroseconds = 0;
    TimerDeviceStop();
}

// The timer service of the sound kit, as the PC's programmable timer: one
// routine called at a fixed rate by the timer device (platform/timer.h),
// inside the game's waits.
#pragma once
#include <cstdint>

using TimerRoutine = void (*)();

void InitTimer();
void SetTimerRate(uint16_t rate);  // 19..65535 calls per second; others refused
void SetTimerCallback(TimerRoutine routine);
void DoneTimer();
void RestoreClock();      // nothing to do: the system clock is never set
uint16_t TimerDivisor();  // 1193182 div rate, as programmed
bool TimerInstalled();

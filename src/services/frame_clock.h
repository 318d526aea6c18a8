// The frame clock and the game's waits. TimerTick runs 100 times a second on
// the timer; everything else runs in the main flow and waits in idle steps.
#pragma once
#include <atomic>
#include <cstdint>

extern std::atomic<uint8_t> FrameFlag;  // raised by TimerTick every 4th tick

void TimerTick();
void WaitFrames(unsigned n);     // n times: lower FrameFlag, wait for a raise
void WaitForFrame();             // per-frame loops: wait until raised, then lower
void WaitHundredths(int32_t n);  // by the time-of-day clock, across midnight
void AccumulatedDelay(double x);
void ResetAccumulatedDelay();
void Delay(unsigned milliseconds);  // the run time's millisecond wait

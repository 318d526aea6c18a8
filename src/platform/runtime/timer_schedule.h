// The periodic timer of both backends on the backend clock: tick k falls due
// k / rate seconds after TimerDeviceStart, and the backends deliver the ticks
// from their waits, so the game runs on one thread.
#pragma once
#include <cstdint>

// When the next tick falls due (UINT64_MAX: no timer runs).
uint64_t NextTimerTickAt();

// Calls the routine for every tick due at now, unless a journal replays
// (the journal then delivers the recorded ticks).
void ServeTimer(uint64_t now);

// Ticks delivered so far (ServeTimer and ReplayTimerTicks).
uint64_t TimerTicksDelivered();

// Calls the routine count times (a replayed wait's ticks).
void ReplayTimerTicks(uint32_t count);

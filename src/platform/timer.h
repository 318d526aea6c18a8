// The periodic timer device: calls one routine at a fixed rate on the game's
// one thread. Every backend delivers the ticks that fell due from its idle
// steps, on its own clock (headless: the virtual one); the schedule is
// runtime/timer_schedule.cpp. A routine that waits takes no ticks meanwhile:
// it is never entered twice at once.
#pragma once

using TimerDeviceRoutine = void (*)();

// Starts, or changes the rate of, the periodic call. rate is calls per second.
void TimerDeviceStart(unsigned rate, TimerDeviceRoutine routine);

// Stops the calls; when it returns the routine is not running and will not run.
void TimerDeviceStop();

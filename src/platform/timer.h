// The periodic timer device: calls one routine at a fixed rate apart from the
// main flow (SDL: its own thread; headless: on the virtual clock, from idle
// steps). The routine is never entered twice at once.
#pragma once

using TimerDeviceRoutine = void (*)();

// Starts, or changes the rate of, the periodic call. rate is calls per second.
void TimerDeviceStart(unsigned rate, TimerDeviceRoutine routine);

// Stops the calls; when it returns the routine is not running and will not run.
void TimerDeviceStop();

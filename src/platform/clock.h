// The clock device: time of day and a monotonic millisecond count. The game
// never reads the wall clock any other way.
#pragma once
#include <cstdint>

constexpr uint32_t HundredthsPerDay = 24u * 60u * 60u * 100u;

// Hundredths of a second since midnight, 0 .. HundredthsPerDay - 1.
uint32_t ClockTimeOfDay();

// Milliseconds since the program started; never goes back.
uint64_t ClockMilliseconds();

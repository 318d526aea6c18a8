// The system's local time of day, for the backends that run in real time.
#pragma once
#include <cstdint>

// Hundredths of a second since local midnight, 0 .. HundredthsPerDay - 1.
uint32_t LocalTimeOfDay();

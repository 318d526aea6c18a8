// The browser's local time of day and its monotonic clock.
#include <emscripten.h>

#include "platform/runtime/held_clock.h"
#include "platform/runtime/local_time.h"
#include "platform/web/internal.h"

namespace {

// Both reading and holding pass GameClock the time since Start, so they must keep the same origin.
// Milliseconds keep their fraction until the conversion: 1.5 ms gives 1500 microseconds.
const double Start = emscripten_get_now();
HeldClock<double> GameClock;

}  // namespace

double WebNowMilliseconds() { return GameClock.Read(emscripten_get_now() - Start); }

void HoldWebClock(bool held) { GameClock.Hold(held, emscripten_get_now() - Start); }

uint64_t BackendMicroseconds() { return static_cast<uint64_t>(WebNowMilliseconds() * 1000); }

uint32_t BackendTimeOfDay() { return LocalTimeOfDay(); }

// The browser's local time of day and its monotonic clock.
#include <emscripten.h>

#include "platform/runtime/local_time.h"
#include "platform/web/internal.h"

namespace {

const double Start = emscripten_get_now();
// The game's clock stands still while the player's menu holds it.
double Held = 0;
bool Holding = false;
double HoldStart = 0;

}  // namespace

double WebNowMilliseconds() { return (Holding ? HoldStart : emscripten_get_now()) - Start - Held; }

void HoldWebClock(bool held) {
    if (held == Holding) return;
    if (held)
        HoldStart = emscripten_get_now();
    else
        Held += emscripten_get_now() - HoldStart;
    Holding = held;
}

uint64_t BackendMicroseconds() { return static_cast<uint64_t>(WebNowMilliseconds() * 1000); }

uint32_t BackendTimeOfDay() { return LocalTimeOfDay(); }

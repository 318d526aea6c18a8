// The system's local time of day and a monotonic clock.
#include <chrono>

#include "platform/clock.h"
#include "platform/runtime/local_time.h"
#include "platform/sdl/internal.h"

namespace {

const std::chrono::steady_clock::time_point Start = std::chrono::steady_clock::now();
// The game's clock stands still while the player's menu holds it: the time
// held so far is left out, and during a hold the clock reads its start.
uint64_t HeldMicroseconds = 0;
bool Holding = false;
uint64_t HoldStart = 0;

uint64_t SteadyMicroseconds() {
    return static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - Start).count());
}

}  // namespace

uint64_t BackendMicroseconds() { return (Holding ? HoldStart : SteadyMicroseconds()) - HeldMicroseconds; }

void HoldSdlClock(bool held) {
    if (held == Holding) return;
    if (held)
        HoldStart = SteadyMicroseconds();
    else
        HeldMicroseconds += SteadyMicroseconds() - HoldStart;
    Holding = held;
}

uint32_t BackendTimeOfDay() { return LocalTimeOfDay(); }

// The system's local time of day and a monotonic clock.
#include <chrono>

#include "platform/clock.h"
#include "platform/runtime/held_clock.h"
#include "platform/runtime/local_time.h"
#include "platform/sdl/internal.h"

namespace {

const std::chrono::steady_clock::time_point Start = std::chrono::steady_clock::now();
HeldClock<uint64_t> GameClock;

uint64_t SteadyMicroseconds() {
    return static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - Start).count());
}

}  // namespace

// Held from 5 s to 8 s, the clock reads 5 s throughout, and a steady time of 10 s then reads as 7
// s.
uint64_t BackendMicroseconds() { return GameClock.Read(SteadyMicroseconds()); }

void HoldSdlClock(bool held) { GameClock.Hold(held, SteadyMicroseconds()); }

// Not subject to holds: the time of day goes on while the game's clock stands still.
uint32_t BackendTimeOfDay() { return LocalTimeOfDay(); }

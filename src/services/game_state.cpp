#include "services/game_state.h"

bool SlowdownMode = false;
uint16_t SlowdownDelay = 0;
SoundCardInfo CardInfo{};
bool QuitRequested = false;
int16_t PlayerCount = 2;
bool CheatMode = false;

namespace {

// A 64-bit linear congruential generator whose high half is the output; the
// same seed always gives the same game.
uint64_t RandomState = 0;

uint32_t NextRandom() {
    RandomState = RandomState * 6364136223846793005ull + 1442695040888963407ull;
    return uint32_t(RandomState >> 32);
}

}  // namespace

void SeedRandom(uint32_t seed) { RandomState = seed; }

int Random(int n) {
    if (n <= 0) return 0;
    return int((uint64_t(NextRandom()) * uint64_t(n)) >> 32);
}

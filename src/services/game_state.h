// Flags shared by the screens of the game, and the random generator.
#pragma once
#include <cstdint>
#include "config/config.h"

extern bool SlowdownMode;
extern uint16_t SlowdownDelay;
extern SoundCardInfo CardInfo;  // from KELDORAN.CFG, passed to SoundInit
extern bool QuitRequested;
extern int16_t PlayerCount;  // 2..4
extern bool CheatMode;

// Seeds the generator from the time of day (hundredths since midnight).
void SeedRandom(uint32_t seed);
// A uniform integer 0..n - 1; 0 when n <= 0.
int Random(int n);

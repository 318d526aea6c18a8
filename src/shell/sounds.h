// The samples the game keeps loaded, and the one-shot sample slot.
#pragma once
#include "sound/sample.h"

constexpr int GameSampleCount = 18;
extern SampleRecord* GameSamples[GameSampleCount];
extern const char* const GameSampleNames[GameSampleCount];  // "G1.AFS" ... in load order
extern SampleRecord* ScratchSample;

void LoadGameSamples();
// The loaded sample of that file name (case-insensitive), or nullptr.
SampleRecord* GameSample(const char* name);
// Load, play on voice 3, WaitFrames(30), free.
void PlaySampleAndWait(const char* name);

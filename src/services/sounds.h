// The samples the game keeps loaded, and the one-shot sample slot.
#pragma once
#include "sound/module.h"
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
// Load into ScratchSample, play on voice 3, WaitFrames(frames), free.
void PlayScratchSample(const char* name, unsigned frames);

// A screen's music: loads the module and plays it with its own amplification.
// Returns the module, or nullptr when it does not load (then nothing plays).
ModuleRecord* StartMusic(const char* name);
// Stops the music and frees the module (when there is one); module becomes nullptr.
void EndMusic(ModuleRecord*& module);

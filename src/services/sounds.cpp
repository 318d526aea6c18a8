/*
 * Loads samples and modules by file name and plays them through the sound kit. The game samples
 * stay loaded at the same indexes as their names, while a scratch sample lasts for one call.
 * StartMusic and EndMusic bracket the life of a screen's module.
 */
#include "services/sounds.h"

#include <strings.h>

#include "services/frame_clock.h"
#include "sound/kit.h"

SampleRecord* GameSamples[GameSampleCount];
const char* const GameSampleNames[GameSampleCount] = {
    "G1.AFS",  "G2.AFS",  "G3.AFS", "G4.AFS", "G5.AFS", "G6.AFS", "H1.AFS", "H2.AFS", "H3.AFS",
    "M12.AFS", "M11.AFS", "M7.AFS", "M6.AFS", "M5.AFS", "M4.AFS", "M2.AFS", "M8.AFS", "M9.AFS",
};
SampleRecord* ScratchSample = nullptr;

void LoadGameSamples() {
    // A sample that fails to load stays null; PlaySample ignores it.
    for (int i = 0; i < GameSampleCount; ++i) GameSamples[i] = LoadSample(GameSampleNames[i], 0);
}

SampleRecord* GameSample(const char* name) {
    for (int i = 0; i < GameSampleCount; ++i) {
        if (strcasecmp(name, GameSampleNames[i]) == 0) return GameSamples[i];
    }
    // A null result means either an unknown name or a listed sample that did not load.
    return nullptr;
}

void PlayScratchSample(const char* name, unsigned frames) {
    ScratchSample = LoadSample(name, 0);
    PlaySample(3, ScratchSample);
    // The wait runs even when the load failed, so the caller's timing stays the same.
    WaitFrames(frames);
    if (ScratchSample != nullptr) FreeSample(ScratchSample);
    ScratchSample = nullptr;
}

void PlaySampleAndWait(const char* name) { PlayScratchSample(name, 30); }

ModuleRecord* StartMusic(const char* name) {
    ModuleRecord* module = LoadModule(name, 0);
    if (module == nullptr) return nullptr;
    SetVoices(4, ModuleAmplification(module));
    PlayMusic(module);
    return module;
}

void EndMusic(ModuleRecord*& module) {
    StopMusic();
    if (module != nullptr) FreeModule(module);
    module = nullptr;
}

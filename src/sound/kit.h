// The sound kit: four voices of music and samples, mixed in software and sent
// to the platform's audio output. Results are 0 for success and -1 for failure;
// before SoundInit has succeeded every operation fails and does nothing.
// Every operation except SoundPoll and SampleStorage keeps the mixer out while
// it changes the kit's state.
#pragma once
#include <cstdint>
#include "config/config.h"
#include "sound/module.h"
#include "sound/sample.h"

int SoundInit(const SoundCardInfo& card);
int SoundDone();
void SoundPoll();
int SetVoices(int16_t count, int16_t amplification);
int PlayMusic(ModuleRecord* module);
int StopMusic();
int SetMusicVolume(uint8_t volume);  // 255 = full
int PlaySample(int16_t voice, SampleRecord* sample);
int UploadSample(SampleRecord* sample);
void DiscardSample(SampleRecord* sample);
int SampleStorage();  // 0 closed, 1 plays from the loader's buffer, 2 own copy

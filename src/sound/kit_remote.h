// The kit's side of a mixer that runs where the kit cannot lock it (the
// browser's audio thread): each operation goes to the audio output as a
// command (kit_commands.h), with each sample and module sent the first time
// it is named. The game's side never waits for the mixer nor reads from it.
#pragma once
#include "sound/module.h"
#include "sound/sample.h"

void RemoteOpen(int card, int rate);
void RemoteClose();  // forgets what was sent
void RemoteSetVoices(int count, int amplification);
void RemoteSetMusicVolume(int volume);
void RemotePlaySample(int voice, const SampleRecord* sample);
void RemotePlayMusic(const ModuleRecord* module);
void RemoteStopMusic();
void RemoteForgetSample(const SampleRecord* sample);
// True when module was the music that plays (it stops).
bool RemoteForgetModule(const ModuleRecord* module);

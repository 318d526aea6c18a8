// The sound kit's own state, shared by the kit operations, the mixer, the
// music player and the fill routine. Changed only under KitLock while output
// runs.
#pragma once
#include <cstdint>
#include "sound/module.h"
#include "sound/sample.h"

// Remote: the output mixes where the kit cannot lock it (the browser's audio
// thread); the kit sends it what it does (kit_remote.h) instead of mixing.
enum class KitDriver { Closed, Silent, Device, Offline, Remote };

extern KitDriver KitMode;       // Closed until SoundInit or SoundOpenOffline
extern int KitCardType;         // the card as SoundInit got it (0 silent)
extern int KitRate;             // output frames per second
extern uint8_t KitMusicVolume;  // 0..255, scales the music voices
extern int KitVoiceCount;       // voices mixed, 0..4
extern int KitAmplification;    // mixer gain 0..255

// The state of a kit just opened for card at rate: every voice silent, full
// volumes, the player's tables built.
void KitResetState(int card, int rate);

// Starts sample on voice as an effect (not the music's), at its own pitch.
void KitStartEffect(int voice, const SampleRecord* sample);

// Keeps the fill routine out while the caller changes the kit's state; does
// nothing when no device runs the fill routine on a thread of its own.
void KitLock();
void KitUnlock();

// Stops the music when it plays this module, so that it can be freed.
void KitForgetModule(const ModuleRecord* module);

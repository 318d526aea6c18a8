// The sound kit's own state, shared by the kit operations, the mixer, the
// music player and the fill routine. Changed only under KitLock while output
// runs.
#pragma once
#include <cstdint>
#include "sound/module.h"

enum class KitDriver { Closed, Silent, Device, Offline };

extern KitDriver KitMode;       // Closed until SoundInit or SoundOpenOffline
extern int KitCardType;         // the card as SoundInit got it (0 silent)
extern int KitRate;             // output frames per second
extern uint8_t KitMusicVolume;  // 0..255, scales the music voices
extern int KitVoiceCount;       // voices mixed, 0..4
extern int KitAmplification;    // mixer gain 0..255

// Keeps the fill routine out while the caller changes the kit's state; does
// nothing when no device runs the fill routine on a thread of its own.
void KitLock();
void KitUnlock();

// Stops the music when it plays this module, so that it can be freed.
void KitForgetModule(const ModuleRecord* module);

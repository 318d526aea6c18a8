/*
 * Holds the settings the mixer reads, returns them to their defaults on opening, and starts
 * effects centred at the sample's own pitch and volume.
 */
#include "sound/kit_state.h"
#include <algorithm>
#include "sound/mixer.h"
#include "sound/player.h"

KitDriver KitMode = KitDriver::Closed;
int KitCardType = 0;
int KitRate = 0;
uint8_t KitMusicVolume = 255;
int KitVoiceCount = KitVoices;
int KitAmplification = 255;

namespace {

constexpr uint32_t SampleClock = 3579364;

}  // namespace

void KitResetState(int card, int rate) {
    KitCardType = card;
    KitRate = rate;
    KitMusicVolume = 255;
    KitVoiceCount = KitVoices;
    KitAmplification = 255;
    MixerReset();
    BuildPlayerTables();
}

void KitStartEffect(int voice, const SampleRecord* sample) {
    VoiceStart(voice, sample, 0, false);
    // Set after VoiceStart, which copies the old sound with its own step, volume and pan into the
    // fade.
    Voices[voice].Step = StepForPeriod(SampleClock, sample->SamplePeriod);
    Voices[voice].Volume = std::min<int>(sample->SampleVolume, 64);
    Voices[voice].Pan = 64;
}

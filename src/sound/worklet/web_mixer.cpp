// The mixer of the browser build as a module of its own, which the page's
// audio thread instantiates (web_audio.js): the kit's commands come in
// (kit_commands.h), blocks of the mix go out. The same mixer and music
// player as every other build, pulled by the thread that plays the sound.
#include <algorithm>
#include <cstdint>
#include <vector>
#include "platform/audio.h"
#include "sound/kit_commands.h"
#include "sound/render.h"

namespace {

std::vector<uint8_t> Input;
std::vector<int16_t> Output;
int MusicGain = PlayerGainUnity, EffectsGain = PlayerGainUnity;

}  // namespace

// The player's volumes, as the page passes them on.
int PlayerMusicGain() { return MusicGain; }
int PlayerEffectsGain() { return EffectsGain; }

extern "C" {

// Where the page writes a batch of commands of the given size.
uint8_t* KeldoranMixerInput(int bytes) {
    Input.resize(bytes > 0 ? size_t(bytes) : 0);
    return Input.data();
}

// Applies the batch written; 0 when it was damaged (what came before the
// damage stays applied).
int KeldoranMixerApply(int bytes) {
    return ApplyKitCommands(Input.data(), std::min(Input.size(), size_t(bytes > 0 ? bytes : 0))) ? 1 : 0;
}

void KeldoranMixerGains(int music, int effects) {
    MusicGain = music;
    EffectsGain = effects;
}

// The next frames of the mix, interleaved stereo.
const int16_t* KeldoranMixerRender(int frames) {
    Output.resize(frames > 0 ? size_t(frames) * 2 : 0);
    if (frames > 0) SoundRender(Output.data(), frames);
    return Output.data();
}
}

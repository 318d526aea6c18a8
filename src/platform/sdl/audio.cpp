// Audio output through an SDL device: S16 stereo, pulled by SDL's thread.
#include <atomic>
#include <cstring>

#include "platform/audio.h"
#include "platform/settings/settings.h"
#include "platform/sdl/internal.h"

namespace {

SDL_AudioDeviceID Device = 0;
AudioFillRoutine Fill = nullptr;
// Read on SDL's audio thread.
std::atomic<bool> Held{false};

void Callback(void*, Uint8* stream, int bytes) {
    // A held game's music and effects do not move on.
    if (Held)
        std::memset(stream, 0, size_t(bytes));
    else
        Fill(reinterpret_cast<int16_t*>(stream), bytes / 4);
}

}  // namespace

bool BackendAudioOpen(int requestedRate, AudioFillRoutine fill, int* actualRate) {
    if (Device != 0 || fill == nullptr || requestedRate <= 0 || !StartSdlSubsystem(SDL_INIT_AUDIO)) return false;
    SDL_AudioSpec want{}, have{};
    want.freq = requestedRate;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    // Short, so that effects follow the game at once; bench/mixer_cost shows
    // the default leaves the mixer a wide margin.
    want.samples = static_cast<Uint16>(CurrentSettings().audioBufferFrames);
    want.callback = Callback;
    Fill = fill;
    Device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (Device == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    *actualRate = have.freq;
    SDL_PauseAudioDevice(Device, 0);
    return true;
}

void AudioDeviceClose() {
    if (Device == 0) return;
    SDL_CloseAudioDevice(Device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    Device = 0;
}

// The fill routine runs under the device lock: the kit changes the mixer
// itself.
bool AudioDeviceTakesCommands() { return false; }
void AudioDeviceSend(const uint8_t*, int) {}

void AudioDeviceLock() {
    if (Device != 0) SDL_LockAudioDevice(Device);
}

void AudioDeviceUnlock() {
    if (Device != 0) SDL_UnlockAudioDevice(Device);
}

void HoldSdlAudio(bool held) { Held = held; }

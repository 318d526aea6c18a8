// Audio output through Web Audio. The mixer runs where the sound is played:
// in the page's audio thread, as a module of its own (web_audio.js), so a
// busy page neither delays nor interrupts it. The game's sound kit sends it
// what it does as commands; nothing is mixed here and nothing waits.
#include <emscripten.h>

#include "platform/audio.h"
#include "platform/web/internal.h"

extern "C" {
// web_audio.js: the output and its mixer at the rate; a batch of the kit's
// commands; silence while the game is held; the player's volumes.
bool WebAudioOpen(int rate);
void WebAudioClose();
void WebAudioSend(const uint8_t* commands, int byteCount);
void WebAudioHold(bool held);
void WebAudioGains(int music, int effects);
}

namespace {

bool Open = false;
bool Held = false;
// The volumes the mixer has: -1 until they are sent.
int SentMusicGain = -1, SentEffectsGain = -1;

}  // namespace

bool BackendAudioOpen(int requestedRate, AudioFillRoutine fill, int* actualRate) {
    if (Open || fill == nullptr || requestedRate <= 0 || !WebAudioOpen(requestedRate)) return false;
    Open = true;
    SentMusicGain = SentEffectsGain = -1;
    WebAudioHold(Held);
    *actualRate = requestedRate;
    return true;
}

void AudioDeviceClose() {
    if (!Open) return;
    WebAudioClose();
    Open = false;
}

bool AudioDeviceTakesCommands() { return Open; }

void AudioDeviceSend(const uint8_t* commands, int byteCount) {
    if (Open) WebAudioSend(commands, byteCount);
}

// Nothing here reads what the kit changes.
void AudioDeviceLock() {}
void AudioDeviceUnlock() {}

void HoldWebAudio(bool held) {
    Held = held;
    if (Open) WebAudioHold(held);
}

void ServeAudio() {
    if (Open && (PlayerMusicGain() != SentMusicGain || PlayerEffectsGain() != SentEffectsGain)) {
        SentMusicGain = PlayerMusicGain();
        SentEffectsGain = PlayerEffectsGain();
        WebAudioGains(SentMusicGain, SentEffectsGain);
    }
}

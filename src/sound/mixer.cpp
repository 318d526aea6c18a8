#include "sound/mixer.h"
#include <algorithm>
#include <cstdint>
#include <cstring>
#include "platform/audio.h"
#include "sound/kit_state.h"

Voice Voices[KitVoices];

namespace {

// A cut sound keeps playing here while it fades, so that cuts do not click.
Voice Fades[KitVoices];
int FadeLeft[KitVoices];

constexpr int ChunkFrames = 256;
constexpr int GainBits = 12;
// A fade lowers the gain every frame: in steps of a few frames its last step
// would still be heard as a click.
constexpr int FadeStepFrames = 1;
constexpr int MaxFadeFrames = 96000 / 500;

int FadeFrames() { return std::clamp(KitRate / 500, 8, MaxFadeFrames); }  // about 2 ms

// Fades whose data is about to be freed, mixed ahead of time so that they
// still end smoothly: the next frames to add to the mix.
int32_t Tail[2 * MaxFadeFrames];
int TailFrames = 0;

// Moves the position past the end of the data back into the loop, or ends a
// voice that does not loop. False when the voice has ended.
bool WrapVoice(Voice& v) {
    uint64_t index = v.Position >> 32;
    if (index < v.Length) return true;
    if (!v.Looping) {
        v.Data = nullptr;
        return false;
    }
    uint64_t loopLength = v.Length - v.LoopStart;
    index = v.LoopStart + (index - v.LoopStart) % loopLength;
    v.Position = index << 32 | (v.Position & 0xFFFFFFFFu);
    return true;
}

// Adds frames of one voice into acc, in units of 2^-GainBits, with 8.8
// samples interpolated between each byte and the next; past the last byte
// the next is the loop start, or silence.
void MixVoice(Voice& v, int32_t* acc, int frames, int gainLeft, int gainRight) {
    while (frames > 0 && v.Data) {
        const int8_t* d = v.Data;
        uint64_t lastInside = uint64_t(v.Length - 1) << 32;
        if (v.Position < lastInside) {
            uint64_t room = lastInside - v.Position;
            int n = frames;
            if (v.Step) n = int(std::min<uint64_t>(frames, (room + v.Step - 1) / v.Step));
            uint64_t pos = v.Position, step = v.Step;
            for (int i = 0; i < n; ++i) {
                const int8_t* at = d + (pos >> 32);
                int s = at[0] * 256 + (at[1] - at[0]) * int(pos >> 24 & 0xFF);
                acc[2 * i] += s * gainLeft;
                acc[2 * i + 1] += s * gainRight;
                pos += step;
            }
            acc += 2 * n;
            v.Position = pos;
            frames -= n;
            continue;
        }
        if (!WrapVoice(v)) break;
        uint32_t index = uint32_t(v.Position >> 32);
        if (index + 1 < v.Length) continue;
        int a = d[index], b = v.Looping ? d[v.LoopStart] : 0;
        int s = a * 256 + (b - a) * int(v.Position >> 24 & 0xFF);
        acc[0] += s * gainLeft;
        acc[1] += s * gainRight;
        acc += 2;
        v.Position += v.Step;
        --frames;
    }
}

// A voice that is not heard still moves on, so that it is where it should be
// when it is heard again.
void AdvanceVoice(Voice& v, int frames) {
    if (!v.Data) return;
    v.Position += v.Step * uint64_t(frames);
    WrapVoice(v);
}

// Gains of 2^GainBits / 2 on each side for a voice in the centre at full
// volume, the music at 255 and the amplification at 255: two such voices
// together reach full scale. Panning moves gain from one side to the other
// in proportion, as the tracker players do.
void VoiceGains(const Voice& v, int& left, int& right) {
    constexpr int64_t Full = 2LL * 64 * 255 * 128 * 255;
    int musicVolume = v.Music ? KitMusicVolume : 255;
    // The Gravis Ultrasound has no amplification; the Sound Blaster mixer does.
    int amplification = KitCardType == 5 ? 255 : KitAmplification;
    int64_t level = int64_t(std::clamp(v.Volume, 0, 64)) * musicVolume * amplification;
    // The player's volume for music or effects, on top of the game's own.
    level = level * (v.Music ? PlayerMusicGain() : PlayerEffectsGain()) / PlayerGainUnity;
    int pan = std::clamp(v.Pan, 0, 128);
    left = int(level * 2 * (128 - pan) * (1 << GainBits) / Full);
    right = int(level * 2 * pan * (1 << GainBits) / Full);
}

void MixChannel(Voice& v, int32_t* acc, int frames, int gainLeft, int gainRight) {
    if (gainLeft == 0 && gainRight == 0)
        AdvanceVoice(v, frames);
    else
        MixVoice(v, acc, frames, gainLeft, gainRight);
}

void MixFade(int f, int32_t* acc, int frames) {
    int left, right;
    VoiceGains(Fades[f], left, right);
    int total = FadeFrames();
    while (frames > 0 && FadeLeft[f] > 0 && Fades[f].Data) {
        int n = std::min({frames, FadeStepFrames, FadeLeft[f]});
        MixChannel(Fades[f], acc, n, left * FadeLeft[f] / total, right * FadeLeft[f] / total);
        FadeLeft[f] -= n;
        acc += 2 * n;
        frames -= n;
    }
    if (FadeLeft[f] <= 0) Fades[f].Data = nullptr;
}

// Mixes the rest of fade f into the tail, so that its data can go.
void MixFadeIntoTail(int f) {
    MixFade(f, Tail, FadeLeft[f]);
    TailFrames = std::max(TailFrames, FadeFrames());
    Fades[f].Data = nullptr;
}

void TakeFromTail(int32_t* acc, int frames) {
    int n = std::min(frames, TailFrames);
    for (int i = 0; i < 2 * n; ++i) acc[i] += Tail[i];
    std::memmove(Tail, Tail + 2 * n, sizeof(int32_t) * 2 * size_t(TailFrames - n));
    std::memset(Tail + 2 * (TailFrames - n), 0, sizeof(int32_t) * 2 * size_t(n));
    TailFrames -= n;
}

bool AnythingSounds() {
    if (TailFrames > 0) return true;
    for (int v = 0; v < KitVoices; ++v)
        if (Voices[v].Data || Fades[v].Data) return true;
    return false;
}

void MixChunk(int16_t* out, int frames) {
    int32_t acc[2 * ChunkFrames] = {};
    TakeFromTail(acc, frames);
    for (int v = 0; v < KitVoices; ++v) {
        if (Fades[v].Data) MixFade(v, acc, frames);
        if (!Voices[v].Data) continue;
        int left = 0, right = 0;
        if (v < KitVoiceCount) VoiceGains(Voices[v], left, right);
        MixChannel(Voices[v], acc, frames, left, right);
    }
    for (int i = 0; i < 2 * frames; ++i) out[i] = int16_t(std::clamp(acc[i] >> GainBits, -32768, 32767));
}

}  // namespace

uint64_t StepForPeriod(uint64_t clock, uint32_t period) {
    if (period == 0 || KitRate <= 0) return 0;
    return (clock << 32) / (uint64_t(period) * uint64_t(KitRate));
}

void VoiceCut(int v) {
    if (Voices[v].Data) {
        Fades[v] = Voices[v];
        FadeLeft[v] = FadeFrames();
    }
    Voices[v].Data = nullptr;
}

void VoiceStart(int v, const SampleRecord* sample, uint32_t offset, bool music) {
    VoiceCut(v);
    Voice& voice = Voices[v];
    voice.Music = music;
    const int8_t* data = sample->KitHandle ? static_cast<const int8_t*>(sample->KitHandle) : sample->SampleData;
    bool looping =
        (sample->SampleFlags & 1) && sample->LoopStart < sample->LoopEnd && sample->LoopEnd <= sample->SampleLength;
    voice.Length = looping ? sample->LoopEnd : sample->SampleLength;
    voice.LoopStart = looping ? sample->LoopStart : 0;
    voice.Looping = looping;
    if (offset >= voice.Length) {
        if (!looping) return;
        offset = voice.LoopStart;
    }
    voice.Position = uint64_t(offset) << 32;
    voice.Data = data;
}

void VoiceForgetData(const int8_t* data, uint32_t bytes) {
    auto start = reinterpret_cast<uintptr_t>(data);
    auto inside = [&](const Voice& v) { return v.Data && reinterpret_cast<uintptr_t>(v.Data) - start < bytes; };
    for (int v = 0; v < KitVoices; ++v) {
        if (inside(Fades[v])) MixFadeIntoTail(v);
        if (!inside(Voices[v])) continue;
        if (Fades[v].Data) MixFadeIntoTail(v);
        VoiceCut(v);
        MixFadeIntoTail(v);
    }
}

void MixerReset() {
    for (int v = 0; v < KitVoices; ++v) {
        Voices[v] = Voice{};
        Voices[v].Pan = 64;
        Fades[v] = Voice{};
        FadeLeft[v] = 0;
    }
    TailFrames = 0;
    std::memset(Tail, 0, sizeof Tail);
}

void MixFrames(int16_t* stereoFrames, int frameCount) {
    if (!AnythingSounds()) {
        std::memset(stereoFrames, 0, sizeof(int16_t) * 2 * size_t(frameCount));
        return;
    }
    while (frameCount > 0) {
        int n = std::min(frameCount, ChunkFrames);
        MixChunk(stereoFrames, n);
        stereoFrames += 2 * n;
        frameCount -= n;
    }
}

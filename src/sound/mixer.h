// The four-voice software mixer: linear interpolation, volume, pan, the
// music volume, the amplification as gain, saturation, and a short fade for
// sounds that are cut.
#pragma once
#include <cstdint>
#include "sound/sample.h"

constexpr int KitVoices = 4;

struct Voice {
    const int8_t* Data;  // signed 8-bit; nullptr: the voice is silent
    uint32_t Length;     // bytes played (the loop end when looping)
    uint32_t LoopStart;
    bool Looping;
    uint64_t Position;  // 32.32 bytes
    uint64_t Step;      // 32.32 bytes per output frame
    int Volume;         // 0..64
    int Pan;            // 0 left, 64 centre, 128 right
    bool Music;         // the music owns the voice (and the music volume scales it)
};

extern Voice Voices[KitVoices];

// 32.32 step for a pitch of clock / period bytes per second at the kit's rate;
// 0 for a period of 0.
uint64_t StepForPeriod(uint64_t clock, uint32_t period);

// Restarts voice v with the sample's data from offset (silent when the sample
// has no data or the offset lies past its end), fading out what it played.
void VoiceStart(int v, const SampleRecord* sample, uint32_t offset, bool music);

// Fades out what voice v plays and leaves it silent.
void VoiceCut(int v);

// Ends every voice and fade that reads inside [data, data + bytes): their
// fades are mixed ahead at once, so the data may be freed on return.
void VoiceForgetData(const int8_t* data, uint32_t bytes);

// Everything silent, no fades.
void MixerReset();

// Adds nothing but the mix: frameCount stereo frames of the voices.
void MixFrames(int16_t* stereoFrames, int frameCount);

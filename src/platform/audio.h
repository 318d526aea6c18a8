// The audio output device: pulls interleaved stereo 16-bit frames from a fill
// routine on its own thread (SDL) or on the virtual clock (headless).
#pragma once
#include <cstdint>

using AudioFillRoutine = void (*)(int16_t* stereoFrames, int frameCount);

// Opens output near requestedRate (frames per second); *actualRate receives the
// rate the device runs at. False when no device can be opened.
bool AudioDeviceOpen(int requestedRate, AudioFillRoutine fill, int* actualRate);
void AudioDeviceClose();

// Where the output mixes on a thread that the game cannot lock (the
// browser's audio thread), it takes the kit's operations as commands in
// bytes, applied in order before the next block it mixes, instead of
// pulling the fill routine. Asked once the device is open.
bool AudioDeviceTakesCommands();
void AudioDeviceSend(const uint8_t* commands, int byteCount);

// Keeps the fill routine from running while the caller changes what it reads.
void AudioDeviceLock();
void AudioDeviceUnlock();

// The player's volumes (KELDORAN.INI, the player's menu) as gains of the
// mixer: PlayerGainUnity leaves the sound as it is, 0 silences it. Safe to
// read from the audio thread.
constexpr int PlayerGainUnity = 256;
int PlayerMusicGain();
int PlayerEffectsGain();

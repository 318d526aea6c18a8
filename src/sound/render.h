// Rendering without an output device, and the fill routine that every output
// (the audio device or an offline caller) pulls the mix through.
#pragma once
#include <cstdint>

// Opens the kit like a Sound Blaster driver at rate (4000..96000 frames per
// second; SampleStorage 1) with no device: nothing is mixed until SoundRender
// is called. For afmplay's offline rendering and the tests. Returns 0, or -1
// when the kit is already open or the rate is out of range.
int SoundOpenOffline(int rate);

// Mixes frameCount interleaved stereo frames and advances the music, sample
// by sample. Never allocates, frees or touches files.
void SoundRender(int16_t* stereoFrames, int frameCount);

// The sound-effect files (.AFS): 8-bit unsigned mono PCM in a RIFF WAVE with
// the plain 44-byte header.
#pragma once
#include <string>
#include <vector>
#include "output.h"

namespace datagen {

constexpr int EffectRate = 22050;

struct SoundFile {
    std::string Name;  // "G1.AFS"
    Bytes Data;
};

// Every effect of data/sounds/effects.txt.
std::vector<SoundFile> MakeSoundEffects(const std::string& sourceDir);
// The 44-byte header and the samples (-1..1 become 0..255, 128 silence).
Bytes WaveFile(const std::vector<double>& samples, int rate);

}  // namespace datagen

// Sound synthesis for the instruments and the sound effects: layers of
// oscillators and noise with pitch sweeps, envelopes and a low-pass filter.
#pragma once
#include <string>
#include <vector>
#include "source_file.h"

namespace datagen {

enum class Wave { Sine, Square, Saw, Triangle, Noise };

struct Layer {
    Wave Shape = Wave::Sine;
    double From = 440, To = 440;               // Hz, swept exponentially over the layer
    double Volume = 0.5;                       // 0..1
    double Start = 0, Length = 1e9;            // seconds
    double Attack = 0.002;                     // seconds to full volume
    double Decay = 0;                          // exponential fall, per second
    double Sustain = 0;                        // the level the fall settles at (0..1)
    double Duty = 0.5;                         // square waves
    double Cutoff = 0;                         // low-pass, Hz (0: none)
    double VibratoRate = 0, VibratoDepth = 0;  // Hz, fraction of the pitch
    double Steps = 0;                          // > 0: pitch moves in this many steps (arpeggio-like)
    uint32_t Seed = 1;                         // noise
};

// A recipe row: "wave key=value ...", keys as in data/sounds/effects.txt.
Layer ParseLayer(const std::string& row, const std::string& where);
// The layers summed, rate samples a second, seconds long, values about -1..1.
std::vector<double> Render(const std::vector<Layer>& layers, double seconds, int rate);
// Takes out the offset from zero: a high-pass below hearing (20 Hz), then
// what is left of the mean of samples from 'from' on (the part a held note
// repeats, or all of it).
void RemoveOffset(std::vector<double>& samples, int rate, size_t from);
// Scales so the loudest sample reaches peak (0..1).
void Normalise(std::vector<double>& samples, double peak);

}  // namespace datagen

/*
 * Renders the sounds described in effects.txt to samples and packs each as an 8-bit mono WAVE
 * file. A bad header line in the source ends the program through Fail, so the returned list is
 * complete or not returned at all.
 */
#include "sound_effects.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include "synth.h"

namespace datagen {

Bytes WaveFile(const std::vector<double>& samples, int rate) {
    Bytes bytes;
    uint32_t size = static_cast<uint32_t>(samples.size());
    PutTag(bytes, "RIFF");
    // RIFF counts what follows its first 8 bytes: the other 36 header bytes plus the samples.
    PutLe32(bytes, 36 + size);
    PutTag(bytes, "WAVE");
    PutTag(bytes, "fmt ");
    PutLe32(bytes, 16);
    PutLe16(bytes, 1);  // PCM
    PutLe16(bytes, 1);  // mono
    PutLe32(bytes, static_cast<uint32_t>(rate));
    PutLe32(bytes, static_cast<uint32_t>(rate));  // bytes per second
    PutLe16(bytes, 1);                            // block align
    PutLe16(bytes, 8);
    PutTag(bytes, "data");
    PutLe32(bytes, size);
    // 0 becomes 128, 1 becomes 255 and -1 becomes 1; the clamp stops louder samples from wrapping
    // round in the byte.
    for (double v : samples)
        bytes.push_back(static_cast<uint8_t>(std::clamp(static_cast<int>(std::lround(128 + v * 127)), 0, 255)));
    return bytes;
}

std::vector<SoundFile> MakeSoundEffects(const std::string& sourceDir) {
    SourceFile file = ReadSourceFile(sourceDir + "/sounds/effects.txt", {"sound"}, BlockRows::Words);
    std::vector<SoundFile> sounds;
    for (const SourceBlock* block : BlocksOfKind(file, "sound")) {
        if (block->Args.size() != 2) Fail(block->Where + ": expected 'sound NAME SECONDS PEAK'");
        double seconds = std::atof(block->Args[0].c_str()), peak = std::atof(block->Args[1].c_str());
        // 65535 samples at 22050 per second are about 2.97 seconds. atof gives 0 for a word that
        // is no number, which the first test rejects.
        if (seconds <= 0 || seconds * EffectRate > 65535) Fail(block->Where + ": a sound lasts up to 2.97 seconds");
        if (peak <= 0 || peak > 1) Fail(block->Where + ": the peak is 0..1");
        std::vector<Layer> layers;
        for (const std::string& row : block->Rows) layers.push_back(ParseLayer(row, block->Where));
        std::vector<double> samples = Render(layers, seconds, EffectRate);
        // Shifting the samples changes their peak, so the offset goes first and the level is set
        // afterwards.
        RemoveOffset(samples, EffectRate, 0);
        Normalise(samples, peak);
        sounds.push_back({block->Name + ".AFS", WaveFile(samples, EffectRate)});
    }
    return sounds;
}

}  // namespace datagen

/*
 * Makes 8-bit sampled instruments from text descriptions. Each block's rows become synth layers,
 * which are rendered to floating-point samples, cleaned of offset, normalised and converted to
 * signed bytes. Lengths and loops are counted in whole cycles of 64 samples, so the loop bounds
 * fall on cycle boundaries.
 */
#include <cmath>
#include <cstdlib>
#include "music.h"
#include "source_file.h"
#include "synth.h"

namespace datagen {

// "instrument NAME SECONDS VOLUME [LOOP]": LOOP > 0 makes the last LOOP
// cycles of the sample repeat while the note is held.
std::vector<Instrument> LoadInstruments(const std::string& path) {
    SourceFile file = ReadSourceFile(path, {"instrument"}, BlockRows::Words);
    std::vector<Instrument> instruments;
    for (const SourceBlock* block : BlocksOfKind(file, "instrument")) {
        if (block->Args.size() < 2) Fail(block->Where + ": expected 'instrument NAME SECONDS VOLUME [LOOP]'");
        double seconds = std::atof(block->Args[0].c_str());
        // Rounds the length down to whole cycles. Text that is not a number reads as 0 seconds and
        // fails the check below.
        int cycles = static_cast<int>(seconds * InstrumentRate / 64);
        int loop = block->Args.size() > 2 ? std::atoi(block->Args[2].c_str()) : 0;
        // At most 1023 cycles fit, which is 65472 samples.
        if (cycles < 1 || cycles * 64 > 65535 || loop < 0 || loop > cycles) Fail(block->Where + ": bad length or loop");
        std::vector<Layer> layers;
        for (const std::string& row : block->Rows) layers.push_back(ParseLayer(row, block->Where));
        std::vector<double> samples = Render(layers, cycles * 64 / static_cast<double>(InstrumentRate), InstrumentRate);
        // Forces the exact length, so that LoopEnd matches the end of the data.
        samples.resize(cycles * 64, 0.0);
        RemoveOffset(samples, InstrumentRate, loop > 0 ? static_cast<size_t>((cycles - loop) * 64) : 0);
        Normalise(samples, 0.97);
        Instrument instrument;
        instrument.Name = block->Name;
        instrument.Volume = std::atoi(block->Args[1].c_str());
        // Full scale is 127, so a sample of 0.97 becomes 123.
        for (double v : samples) instrument.Data.push_back(static_cast<int8_t>(std::lround(v * 127)));
        if (loop > 0) {
            instrument.Loops = true;
            // With 100 cycles and LOOP 2, the loop runs from 6272 up to, but not including, 6400.
            instrument.LoopStart = static_cast<uint32_t>((cycles - loop) * 64);
            instrument.LoopEnd = static_cast<uint32_t>(cycles * 64);
        }
        instruments.push_back(instrument);
    }
    return instruments;
}

}  // namespace datagen

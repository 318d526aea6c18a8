// The music modules (.AFM): tunes written in a text notation (data/music),
// played by instruments synthesized from data/music/instruments.txt.
#pragma once
#include <string>
#include <vector>
#include "output.h"

namespace datagen {

// The instruments sound their own pitch at note C-4 (261.63 Hz), 64 samples
// to a cycle.
constexpr int InstrumentRate = 16744;

struct Instrument {
    std::string Name;
    std::vector<int8_t> Data;
    int Volume = 64;
    bool Loops = false;
    uint32_t LoopStart = 0, LoopEnd = 0;
};

// One row event of a channel.
struct Note {
    int Row = 0;
    int Pitch = 0;       // 1..96, 0 for none
    int Instrument = 0;  // 1.. in the module's order, 0 for none
    int Volume = -1;     // 0..64, -1 for none
    int Effect = -1;     // command 0..15, -1 for none
    int Parameter = 0;
};

struct Pattern {
    std::string Name;
    std::vector<Note> Channels[4];
};

struct Tune {
    std::string Title;
    int Tempo = 125, Speed = 6, Amplification = 64;
    int Pan[4] = {48, 80, 80, 48};
    std::vector<Pattern> Patterns;
    std::vector<int> Order;                    // pattern numbers
    std::vector<std::string> InstrumentNames;  // module instrument n is [n - 1]
};

std::vector<Instrument> LoadInstruments(const std::string& path);
// Reads a tune file; stops the program with a message on an error.
Tune ReadTune(const std::string& path);
// The RIFF "DSMF" module.
Bytes ModuleFile(const Tune& tune, const std::vector<Instrument>& instruments);

// Every module of the game: name ("ST.AFM") and bytes.
std::vector<std::pair<std::string, Bytes>> MakeModules(const std::string& sourceDir);

}  // namespace datagen

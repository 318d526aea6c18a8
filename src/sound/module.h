// Music modules (.AFM): RIFF form "DSMF" with SONG, INST and PATT chunks.
#pragma once
#include <cstdint>
#include "sound/sample.h"

constexpr int SongHeaderBytes = 192;
constexpr int MaxInstruments = 100;
constexpr int MaxPatterns = 128;

struct ModuleRecord {
    uint8_t SongHeader[SongHeaderBytes];            // file layout, see SongHeader offsets
    SampleRecord* InstrumentTable[MaxInstruments];  // instrument n at n - 1
    uint8_t* PatternTable[MaxPatterns];             // block starts with its 16-bit length
    char SourceName[16];                            // file name for the trace
};

// Song header offsets.
constexpr int SongOrderCount = 36, SongChannelCount = 42, SongAmplification = 45, SongInitialSpeed = 46,
              SongInitialTempo = 47, SongChannelPan = 48, SongOrderList = 64;

inline uint8_t ModuleAmplification(const ModuleRecord* module) { return module->SongHeader[SongAmplification]; }

// nullptr on failure (LoadError says why). Needs an open sound kit.
ModuleRecord* LoadModule(const char* name, int32_t offset);
void FreeModule(ModuleRecord* module);

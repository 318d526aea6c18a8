// Sample files (.AFS: RIFF WAVE, 8-bit mono PCM, fixed 44-byte header) and the
// in-memory SampleRecord, which is also a music module's instrument.
#pragma once
#include <cstdint>

// The 64-byte file/record layout is kept exactly where bytes are read or
// written (module instruments); in memory the pointer is native.
constexpr int SampleRecordBytes = 64;

struct SampleRecord {
    uint16_t SampleFlags;   // bit 0 loop, bit 1 signed data, bit 2 delta-coded
    uint8_t SampleVolume;   // 0..64
    uint32_t SampleLength;  // bytes
    uint32_t LoopStart;
    uint32_t LoopEnd;       // playback wraps here; the byte at LoopEnd is not played
    int8_t* SampleData;     // signed 8-bit after UploadSample; the kit's copy may differ
    uint16_t C2Rate;        // Hz at the music player's reference note (note 49)
    uint16_t SamplePeriod;  // PlaySample plays 3579364 / SamplePeriod bytes per second
    void* KitHandle;        // what UploadSample stored (the kit's own copy), or nullptr
    char SourceName[16];    // file name for the trace ("" for module instruments)
};

// Why the last failing load failed: 1 memory, 2 kit refused, 3 not openable,
// 4 wrong format, 5 seek/read failure or data too long. Unchanged on success.
extern int16_t LoadError;

// Decodes a 64-byte record image (module instruments) into record.
void DecodeSampleRecord(const uint8_t bytes[SampleRecordBytes], SampleRecord& record);

// nullptr on failure (LoadError says why). Needs an open sound kit.
SampleRecord* LoadSample(const char* name, int32_t offset);
void FreeSample(SampleRecord* sample);

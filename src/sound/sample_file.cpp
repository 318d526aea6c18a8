// Sample files (.AFS) and the 64-byte sample record.
#include <new>
#include "sound/file_bytes.h"
#include "sound/kit.h"
#include "sound/sample.h"

int16_t LoadError = 0;

namespace {

constexpr int WaveHeaderBytes = 44;
constexpr uint32_t PeriodClock = 3579364;

// Ends a failed load: the reason, then everything the load had taken.
SampleRecord* FailSample(int16_t code, SampleRecord* record, int8_t* data, std::FILE* file) {
    LoadError = code;
    delete[] data;
    delete record;
    if (file) std::fclose(file);
    return nullptr;
}

bool AcceptedWaveHeader(const uint8_t* h) {
    return SameTag(h, "RIFF") && SameTag(h + 8, "WAVE") && SameTag(h + 12, "fmt ") && ReadLe16(h + 20) == 1 &&
           ReadLe16(h + 22) == 1 && ReadLe32(h + 24) != 0 && ReadLe16(h + 34) == 8 && SameTag(h + 36, "data");
}

}  // namespace

void DecodeSampleRecord(const uint8_t bytes[SampleRecordBytes], SampleRecord& record) {
    record = SampleRecord{};
    record.SampleFlags = ReadLe16(bytes + 13);
    record.SampleVolume = bytes[15];
    record.SampleLength = ReadLe32(bytes + 16);
    record.LoopStart = ReadLe32(bytes + 20);
    record.LoopEnd = ReadLe32(bytes + 24);
    record.C2Rate = ReadLe16(bytes + 32);
    record.SamplePeriod = ReadLe16(bytes + 34);
}

SampleRecord* LoadSample(const char* name, int32_t offset) {
    auto* record = new (std::nothrow) SampleRecord{};
    if (!record) return FailSample(1, nullptr, nullptr, nullptr);
    std::FILE* file = OpenSoundFile(name);
    if (!file) return FailSample(3, record, nullptr, nullptr);
    uint8_t header[WaveHeaderBytes];
    if (!SeekSoundFile(file, offset) || !ReadExactly(file, header, sizeof header))
        return FailSample(5, record, nullptr, file);
    // A rate of 0 leaves no period to compute: refused like any other odd header.
    if (!AcceptedWaveHeader(header)) return FailSample(4, record, nullptr, file);

    uint32_t rate = ReadLe32(header + 24);
    record->SamplePeriod = uint16_t(PeriodClock / rate);
    record->SampleLength = ReadLe32(header + 40);
    record->C2Rate = uint16_t(rate);
    record->SampleVolume = 64;
    CopySourceName(name, record->SourceName);

    uint16_t bytes = uint16_t(record->SampleLength);
    int8_t* data = bytes ? new (std::nothrow) int8_t[bytes] : nullptr;
    if (!data) return FailSample(1, record, nullptr, file);
    record->SampleData = data;
    if (record->SampleLength >> 16 || !ReadExactly(file, data, bytes)) return FailSample(5, record, data, file);
    if (UploadSample(record) != 0) return FailSample(2, record, data, file);
    if (SampleStorage() == 2) {
        delete[] data;
        // The kit plays its own copy; the loader's buffer is gone.
        if (record->SampleData == data) record->SampleData = nullptr;
    }
    std::fclose(file);
    return record;
}

void FreeSample(SampleRecord* sample) {
    if (!sample) return;
    if (sample->SampleData) {
        // Whether the data is the loader's buffer or the kit's copy is known by
        // the record itself, so a driver change in between cannot leak it.
        bool loaderBuffer = sample->SampleData != sample->KitHandle;
        int8_t* data = sample->SampleData;
        DiscardSample(sample);
        if (loaderBuffer) delete[] data;
    }
    delete sample;
}

// Music module files (.AFM): a RIFF "DSMF" form of SONG, INST and PATT chunks.
#include <new>
#include "sound/file_bytes.h"
#include "sound/kit.h"
#include "sound/kit_state.h"
#include "sound/module.h"

namespace {

constexpr int ChunkHeaderBytes = 8;

// One instrument from an INST chunk; sets LoadError and returns nullptr on
// failure.
SampleRecord* LoadInstrument(std::FILE* file) {
    auto* record = new (std::nothrow) SampleRecord{};
    if (!record) {
        LoadError = 1;
        return nullptr;
    }
    uint8_t image[SampleRecordBytes];
    if (!ReadExactly(file, image, sizeof image)) {
        LoadError = 5;
        delete record;
        return nullptr;
    }
    DecodeSampleRecord(image, *record);
    if (record->SampleLength == 0) return record;
    uint16_t bytes = uint16_t(record->SampleLength);
    // Lengths of 64 KiB and over cannot be held: too long, as for sample files.
    if (record->SampleLength >> 16) {
        LoadError = 5;
        delete record;
        return nullptr;
    }
    auto* data = new (std::nothrow) int8_t[bytes];
    if (!data) {
        LoadError = 1;
        delete record;
        return nullptr;
    }
    record->SampleData = data;
    int16_t code = !ReadExactly(file, data, bytes) ? 5 : UploadSample(record) != 0 ? 2 : 0;
    if (code) {
        LoadError = code;
        delete[] data;
        delete record;
        return nullptr;
    }
    if (SampleStorage() == 2) {
        delete[] data;
        if (record->SampleData == data) record->SampleData = nullptr;
    }
    return record;
}

// One pattern block from a PATT chunk; sets LoadError and returns nullptr on
// failure.
uint8_t* LoadPattern(std::FILE* file) {
    uint8_t word[2];
    if (!ReadExactly(file, word, sizeof word)) {
        LoadError = 5;
        return nullptr;
    }
    uint16_t length = ReadLe16(word);
    // A length of 1 would leave no room for the length word itself.
    if (length == 1) {
        LoadError = 4;
        return nullptr;
    }
    auto* block = length ? new (std::nothrow) uint8_t[length] : nullptr;
    if (!block) {
        LoadError = 1;
        return nullptr;
    }
    block[0] = word[0];
    block[1] = word[1];
    if (!ReadExactly(file, block + 2, length - 2u)) {
        LoadError = 5;
        delete[] block;
        return nullptr;
    }
    return block;
}

ModuleRecord* FailModule(int16_t code, ModuleRecord* module, std::FILE* file) {
    if (code) LoadError = code;
    FreeModule(module);
    std::fclose(file);
    return nullptr;
}

}  // namespace

ModuleRecord* LoadModule(const char* name, int32_t offset) {
    auto* module = new (std::nothrow) ModuleRecord{};
    if (!module) {
        LoadError = 1;
        return nullptr;
    }
    std::FILE* file = OpenSoundFile(name);
    if (!file) {
        LoadError = 3;
        delete module;
        return nullptr;
    }
    uint8_t riff[12];
    if (!SeekSoundFile(file, offset) || !ReadExactly(file, riff, sizeof riff)) return FailModule(5, module, file);
    if (!SameTag(riff, "RIFF") || !SameTag(riff + 8, "DSMF")) return FailModule(4, module, file);

    // A size that misses the chunk ends wraps past 0 and the loop reads on
    // until the file ends.
    uint32_t remaining = ReadLe32(riff + 4) - 4u;
    int instruments = 0, patterns = 0;
    while (remaining != 0) {
        uint8_t chunk[ChunkHeaderBytes];
        if (!ReadExactly(file, chunk, sizeof chunk)) return FailModule(5, module, file);
        uint32_t size = ReadLe32(chunk + 4);
        remaining -= size + ChunkHeaderBytes;
        if (SameTag(chunk, "SONG")) {
            if (size > SongHeaderBytes) return FailModule(4, module, file);
            if (!ReadExactly(file, module->SongHeader, size)) return FailModule(5, module, file);
        } else if (SameTag(chunk, "INST")) {
            if (instruments == MaxInstruments) return FailModule(4, module, file);
            module->InstrumentTable[instruments] = LoadInstrument(file);
            if (!module->InstrumentTable[instruments++]) return FailModule(0, module, file);
        } else if (SameTag(chunk, "PATT")) {
            if (patterns == MaxPatterns) return FailModule(4, module, file);
            module->PatternTable[patterns] = LoadPattern(file);
            if (!module->PatternTable[patterns++]) return FailModule(0, module, file);
        } else if (fseeko(file, off_t(size), SEEK_CUR) != 0) {
            return FailModule(5, module, file);
        }
    }
    std::fclose(file);
    CopySourceName(name, module->SourceName);
    return module;
}

void FreeModule(ModuleRecord* module) {
    if (!module) return;
    // The player must never read a freed module, even when a caller forgot
    // to stop the music first.
    KitForgetModule(module);
    for (SampleRecord* instrument : module->InstrumentTable) FreeSample(instrument);
    for (uint8_t* pattern : module->PatternTable) delete[] pattern;
    delete module;
}

/*
 * Applies batches of kit commands to the mixer and the music player on the side where they run.
 * ApplyKitCommands walks a batch with a Reader, and ApplyCommand decodes one command at a time, up
 * to the first that fails. Sent samples and modules are copied into two maps by id. Modules point
 * at sample records and voices at sample data, so whatever is removed must first be let go by its
 * users.
 */
#include "sound/kit_commands.h"
#include <algorithm>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>
#include "sound/kit_state.h"
#include "sound/mixer.h"
#include "sound/player.h"

namespace {

struct SentSample {
    SampleRecord Record{};
    std::vector<int8_t> Data;
};

// InstrumentTable points at records owned by Samples, PatternTable into this module's own
// Patterns.
struct SentModule {
    ModuleRecord Record{};
    std::vector<std::vector<uint8_t>> Patterns;
};

// Kept where they are for as long as the voices and the player may read them.
std::unordered_map<uint32_t, std::unique_ptr<SentSample>> Samples;
std::unordered_map<uint32_t, std::unique_ptr<SentModule>> Modules;

// Reads fields off a batch; the first read past its end fails every later one.
class Reader {
  public:
    Reader(const uint8_t* bytes, size_t count) : at(bytes), left(count) {}

    bool Whole() const { return !failed; }
    bool Done() const { return left == 0 || failed; }

    // Little-endian: the bytes 0x34 0x12 read as 0x1234. A read past the end gives 0, which may
    // also be a real value, so only Whole() tells the two apart.
    uint32_t Get(int size) {
        const uint8_t* bytes = Take(size_t(size));
        uint32_t value = 0;
        for (int i = 0; bytes && i < size; ++i) value |= uint32_t(bytes[i]) << (8 * i);
        return value;
    }
    // The bytes returned belong to the batch, so what must outlast it is copied.
    const uint8_t* Take(size_t count) {
        if (failed || count > left) {
            failed = true;
            return nullptr;
        }
        const uint8_t* bytes = at;
        at += count;
        left -= count;
        return bytes;
    }
    void Fail() { failed = true; }

  private:
    const uint8_t* at;
    size_t left;
    bool failed = false;
};

SampleRecord* FindSample(uint32_t id) {
    auto found = Samples.find(id);
    return found == Samples.end() ? nullptr : &found->second->Record;
}

void ReadSample(Reader& in) {
    uint32_t id = in.Get(4);
    auto sample = std::make_unique<SentSample>();
    SampleRecord& record = sample->Record;
    uint16_t flags = uint16_t(in.Get(2));
    // The flag only says that data follows. Bit 0, which VoiceStart reads for looping, stays:
    // 0x8001 is stored as 0x0001.
    record.SampleFlags = flags & ~SampleHasData;
    record.SampleVolume = uint8_t(in.Get(1));
    record.SampleLength = in.Get(4);
    record.LoopStart = in.Get(4);
    record.LoopEnd = in.Get(4);
    record.C2Rate = uint16_t(in.Get(2));
    record.SamplePeriod = uint16_t(in.Get(2));
    if (flags & SampleHasData) {
        // Take checks the length against the bytes left before the copy is allocated.
        const uint8_t* data = in.Take(record.SampleLength);
        if (!data) return;
        sample->Data.assign(data, data + record.SampleLength);
        record.SampleData = sample->Data.data();
    } else {
        // With length 0 VoiceStart leaves the voice silent, whatever length was sent.
        record.SampleLength = 0;
    }
    // An id in use is refused, not replaced, as voices and modules may still point at the old
    // sample; 0 means no instrument in a module.
    if (!in.Whole() || id == 0 || Samples.count(id)) return in.Fail();
    Samples.emplace(id, std::move(sample));
}

void ReadModule(Reader& in) {
    uint32_t id = in.Get(4);
    auto module = std::make_unique<SentModule>();
    ModuleRecord& record = module->Record;
    const uint8_t* song = in.Take(SongHeaderBytes);
    if (!song) return;
    std::memcpy(record.SongHeader, song, SongHeaderBytes);
    for (SampleRecord*& instrument : record.InstrumentTable) {
        uint32_t sampleId = in.Get(4);
        instrument = sampleId ? FindSample(sampleId) : nullptr;
        if (sampleId && !instrument) return in.Fail();
    }
    module->Patterns.resize(MaxPatterns);
    for (int p = 0; p < MaxPatterns; ++p) {
        uint32_t length = in.Get(2);
        // The block's first word is its length, as the player reads it.
        if (length == 0) continue;
        const uint8_t* block = in.Take(length);
        // The checks run left to right, so a block of one byte is refused before block[1] is read.
        // A length of 300 needs the bytes 0x2C 0x01.
        if (!block || length < 2 || uint32_t(block[0] | block[1] << 8) != length) return in.Fail();
        module->Patterns[p].assign(block, block + length);
        record.PatternTable[p] = module->Patterns[p].data();
    }
    if (!in.Whole() || id == 0 || Modules.count(id)) return in.Fail();
    Modules.emplace(id, std::move(module));
}

void ForgetSample(uint32_t id) {
    auto found = Samples.find(id);
    if (found == Samples.end()) return;
    SampleRecord* record = &found->second->Record;
    // Comes before the erase because it still reads the data, to mix the rest of the fade.
    if (record->SampleData) VoiceForgetData(record->SampleData, record->SampleLength);
    // A module that still names it plays nothing there.
    for (auto& module : Modules)
        for (SampleRecord*& instrument : module.second->Record.InstrumentTable)
            if (instrument == record) instrument = nullptr;
    Samples.erase(found);
}

void ForgetModule(uint32_t id) {
    auto found = Modules.find(id);
    if (found == Modules.end()) return;
    if (PlayerModule() == &found->second->Record) PlayerStop();
    Modules.erase(found);
}

// One command; false where the batch must stop.
bool ApplyCommand(Reader& in) {
    // Opcodes start at 1, so 0 or an unknown one falls out of the switch and stops the batch:
    // without its length the next command could not be found.
    auto op = KitCommand(in.Get(1));
    switch (op) {
    case KitCommand::Open: {
        int card = int(in.Get(1));
        int rate = int(in.Get(4));
        // Checked before anything is dropped, so a refused Open leaves the kit as it was.
        if (!in.Whole() || rate < 4000 || rate > 96000) return false;
        // A kit opened anew sends everything anew.
        ForgetSentKitData();
        KitResetState(card, rate);
        return true;
    }
    case KitCommand::Voices:
        KitVoiceCount = std::min<int>(int(in.Get(1)), KitVoices);
        KitAmplification = int(in.Get(1));
        return in.Whole();
    case KitCommand::MusicVolume: KitMusicVolume = uint8_t(in.Get(1)); return in.Whole();
    case KitCommand::Sample: ReadSample(in); return in.Whole();
    case KitCommand::Module: ReadModule(in); return in.Whole();
    case KitCommand::Effect: {
        int voice = int(in.Get(1));
        SampleRecord* sample = FindSample(in.Get(4));
        if (!in.Whole() || !sample || voice >= KitVoices) return false;
        KitStartEffect(voice, sample);
        return true;
    }
    case KitCommand::Music: {
        auto found = Modules.find(in.Get(4));
        if (!in.Whole() || found == Modules.end()) return false;
        PlayerStart(&found->second->Record);
        return true;
    }
    case KitCommand::StopMusic: PlayerStop(); return in.Whole();
    case KitCommand::ForgetSample: ForgetSample(in.Get(4)); return in.Whole();
    case KitCommand::ForgetModule: ForgetModule(in.Get(4)); return in.Whole();
    }
    return false;
}

}  // namespace

bool ApplyKitCommands(const uint8_t* bytes, size_t count) {
    Reader in(bytes, count);
    while (!in.Done())
        if (!ApplyCommand(in)) return false;
    return in.Whole();
}

// The player and the voices let go first, since clearing the maps frees what they read. MixerReset
// drops fades at once, where ForgetSample lets them finish.
void ForgetSentKitData() {
    PlayerStop();
    MixerReset();
    Modules.clear();
    Samples.clear();
}

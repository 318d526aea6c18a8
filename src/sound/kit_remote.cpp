/*
 * Writes kit operations as commands and hands them to the audio output. SampleId and ModuleId map
 * a record's address to an id and, the first time they meet it, send its contents ahead of the
 * command that names it. The maps must match what the mixer's side holds, so forgetting a sent
 * record both sends a command and drops its entry.
 */
#include "sound/kit_remote.h"
#include <cstdint>
#include <unordered_map>
#include <vector>
#include "platform/audio.h"
#include "sound/kit_commands.h"

namespace {

// Ids of what was sent; 0 is never one.
std::unordered_map<const SampleRecord*, uint32_t> SentSamples;
std::unordered_map<const ModuleRecord*, uint32_t> SentModules;
// Shared by samples and modules and not reset by RemoteClose, so a reopened kit goes on with new
// ids.
uint32_t LastId = 0;
const ModuleRecord* PlayingModule = nullptr;

// One command being written.
class Command {
  public:
    explicit Command(KitCommand op) { bytes.push_back(static_cast<uint8_t>(op)); }
    // The command goes out when the object dies: a temporary at the end of its statement, a named
    // one at the end of its scope.
    ~Command() { AudioDeviceSend(bytes.data(), static_cast<int>(bytes.size())); }
    Command(const Command&) = delete;
    Command& operator=(const Command&) = delete;

    // Low byte first, higher bytes dropped: Put(0x1234, 2) appends 0x34 0x12.
    Command& Put(uint32_t value, int size) {
        for (int i = 0; i < size; ++i) bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
        return *this;
    }
    Command& PutBytes(const void* data, size_t count) {
        auto* at = static_cast<const uint8_t*>(data);
        bytes.insert(bytes.end(), at, at + count);
        return *this;
    }

  private:
    std::vector<uint8_t> bytes;
};

// The sample's id, sent first if it was not. The data is what the mixer
// would read here: the kit's own copy when it has one.
uint32_t SampleId(const SampleRecord* sample) {
    auto sent = SentSamples.find(sample);
    if (sent != SentSamples.end()) return sent->second;
    uint32_t id = ++LastId;
    SentSamples.emplace(sample, id);
    const void* data = sample->KitHandle ? sample->KitHandle : sample->SampleData;
    Command command(KitCommand::Sample);
    command.Put(id, 4)
        .Put(sample->SampleFlags | (data ? SampleHasData : 0), 2)
        .Put(sample->SampleVolume, 1)
        .Put(sample->SampleLength, 4)
        .Put(sample->LoopStart, 4)
        .Put(sample->LoopEnd, 4)
        .Put(sample->C2Rate, 2)
        .Put(sample->SamplePeriod, 2);
    if (data) command.PutBytes(data, sample->SampleLength);
    return id;
}

uint32_t ModuleId(const ModuleRecord* module) {
    auto sent = SentModules.find(module);
    if (sent != SentModules.end()) return sent->second;
    uint32_t instruments[MaxInstruments];
    // ReadModule refuses an instrument id it does not know, so new samples go out here, before the
    // module. With LastId at 0, three new samples get ids 1 to 3 and the module 4.
    for (int i = 0; i < MaxInstruments; ++i)
        instruments[i] = module->InstrumentTable[i] ? SampleId(module->InstrumentTable[i]) : 0;
    uint32_t id = ++LastId;
    SentModules.emplace(module, id);
    Command command(KitCommand::Module);
    command.Put(id, 4).PutBytes(module->SongHeader, SongHeaderBytes);
    for (uint32_t instrument : instruments) command.Put(instrument, 4);
    for (const uint8_t* block : module->PatternTable) {
        // The length counts its own two bytes, so it is sent twice: as the field and at the start
        // of the block, where ReadModule compares them.
        uint32_t length = block ? uint32_t(block[0] | block[1] << 8) : 0;
        command.Put(length, 2);
        if (length) command.PutBytes(block, length);
    }
    return id;
}

}  // namespace

void RemoteOpen(int card, int rate) { Command(KitCommand::Open).Put(uint32_t(card), 1).Put(uint32_t(rate), 4); }

void RemoteClose() {
    SentSamples.clear();
    SentModules.clear();
    PlayingModule = nullptr;
}

void RemoteSetVoices(int count, int amplification) {
    Command(KitCommand::Voices).Put(uint32_t(count), 1).Put(uint32_t(amplification), 1);
}

void RemoteSetMusicVolume(int volume) { Command(KitCommand::MusicVolume).Put(uint32_t(volume), 1); }

void RemotePlaySample(int voice, const SampleRecord* sample) {
    uint32_t id = SampleId(sample);
    Command(KitCommand::Effect).Put(uint32_t(voice), 1).Put(id, 4);
}

void RemotePlayMusic(const ModuleRecord* module) {
    uint32_t id = ModuleId(module);
    PlayingModule = module;
    Command(KitCommand::Music).Put(id, 4);
}

void RemoteStopMusic() {
    PlayingModule = nullptr;
    Command command(KitCommand::StopMusic);
}

// Must come before the record is freed: the key is its address, and a new record there would pass
// for one already sent.
void RemoteForgetSample(const SampleRecord* sample) {
    auto sent = SentSamples.find(sample);
    if (sent == SentSamples.end()) return;
    Command(KitCommand::ForgetSample).Put(sent->second, 4);
    SentSamples.erase(sent);
}

// The ForgetModule command also stops the player if it plays this module, so no StopMusic is sent.
// The module's samples stay sent until each is forgotten itself.
bool RemoteForgetModule(const ModuleRecord* module) {
    bool playing = module == PlayingModule;
    if (playing) PlayingModule = nullptr;
    auto sent = SentModules.find(module);
    if (sent == SentModules.end()) return playing;
    Command(KitCommand::ForgetModule).Put(sent->second, 4);
    SentModules.erase(sent);
    return playing;
}

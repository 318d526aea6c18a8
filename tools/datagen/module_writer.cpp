/*
 * Writes the tunes as RIFF module files of type DSMF. MakeModules loads the instruments once and
 * hands them with each tune to ModuleFile, which puts the song header, the instruments the tune
 * names and its patterns one after another as tagged chunks. The chunk builders return only their
 * contents; Chunk adds the tag and the length.
 */
#include <algorithm>
#include <cctype>
#include <cstring>
#include "music.h"
#include "source_file.h"

namespace datagen {

namespace {

Bytes SongChunk(const Tune& tune) {
    Bytes song(192, 0);
    // At most 27 characters are copied into the zeroed record, so a longer title is cut and still
    // ends in a zero.
    std::memcpy(song.data(), tune.Title.c_str(), std::min<size_t>(tune.Title.size(), 27));
    song[36] = static_cast<uint8_t>(tune.Order.size());
    song[42] = 4;   // channels
    song[44] = 64;  // the player in libopenmpt wants 64 here
    song[45] = static_cast<uint8_t>(tune.Amplification);
    song[46] = static_cast<uint8_t>(tune.Speed);
    song[47] = static_cast<uint8_t>(tune.Tempo);
    // The header has room for 16 channels. The four in use take the tune's panning and the others
    // get 64.
    for (int ch = 0; ch < 16; ++ch) song[48 + ch] = ch < 4 ? static_cast<uint8_t>(tune.Pan[ch]) : 64;
    // The order list fills bytes 64..191, and entries past its end are 255.
    for (size_t i = 0; i < 128; ++i) song[64 + i] = i < tune.Order.size() ? static_cast<uint8_t>(tune.Order[i]) : 255;
    return song;
}

Bytes InstrumentChunk(const Instrument& instrument) {
    Bytes record(64, 0);
    std::memcpy(record.data(), instrument.Name.c_str(), std::min<size_t>(instrument.Name.size(), 12));
    record[13] = instrument.Loops ? 3 : 2;  // signed data, looping or not
    record[15] = static_cast<uint8_t>(instrument.Volume);
    uint32_t length = static_cast<uint32_t>(instrument.Data.size());
    // Written low byte first at offsets 16, 20 and 24, whatever the byte order of the machine: a
    // length of 300 becomes 44, 1, 0, 0.
    const uint32_t fields[3] = {length, instrument.LoopStart, instrument.LoopEnd};
    for (int f = 0; f < 3; ++f)
        for (int b = 0; b < 4; ++b) record[16 + 4 * f + b] = static_cast<uint8_t>(fields[f] >> (8 * b));
    record[32] = InstrumentRate & 0xFF;
    record[33] = InstrumentRate >> 8;
    // The samples follow the 64-byte header directly. The cast keeps the bits, so -1 is stored as
    // 255.
    for (int8_t v : instrument.Data) record.push_back(static_cast<uint8_t>(v));
    return record;
}

Bytes PatternChunk(const Pattern& pattern) {
    Bytes rows;
    // Each row is a list of notes closed by a zero byte. A note starts with a byte holding its
    // channel in the low bits and flags for the fields that follow: pitch 49 on channel 2 with
    // instrument 3 and nothing else is 0xC2, 49, 3. The channel lists are searched anew for every
    // row, so their notes need not be sorted.
    for (int row = 0; row < 64; ++row) {
        for (int ch = 0; ch < 4; ++ch)
            for (const Note& note : pattern.Channels[ch]) {
                if (note.Row != row) continue;
                uint8_t flags = static_cast<uint8_t>(ch);
                if (note.Pitch) flags |= 0x80;
                if (note.Instrument) flags |= 0x40;
                // Volume and effect use a negative number for 'none' because 0 is a real value for
                // them; pitch and instrument use 0.
                if (note.Volume >= 0) flags |= 0x20;
                if (note.Effect >= 0) flags |= 0x10;
                rows.push_back(flags);
                if (note.Pitch) rows.push_back(static_cast<uint8_t>(note.Pitch));
                if (note.Instrument) rows.push_back(static_cast<uint8_t>(note.Instrument));
                if (note.Volume >= 0) rows.push_back(static_cast<uint8_t>(note.Volume));
                if (note.Effect >= 0) {
                    rows.push_back(static_cast<uint8_t>(note.Effect));
                    rows.push_back(static_cast<uint8_t>(note.Parameter));
                }
            }
        rows.push_back(0);
    }
    Bytes block;
    // The length counts its own two bytes: an empty pattern has 64 row ends and a length of 66.
    PutLe16(block, static_cast<uint32_t>(rows.size() + 2));
    block.insert(block.end(), rows.begin(), rows.end());
    return block;
}

void Chunk(Bytes& file, const char* tag, const Bytes& data) {
    PutTag(file, tag);
    PutLe32(file, static_cast<uint32_t>(data.size()));
    file.insert(file.end(), data.begin(), data.end());
}

}  // namespace

Bytes ModuleFile(const Tune& tune, const std::vector<Instrument>& instruments) {
    Bytes body;
    PutTag(body, "DSMF");
    Chunk(body, "SONG", SongChunk(tune));
    // Instruments are written in the order the tune names them, not in the order of the instrument
    // file, and only those it names. If two share a name, the later one is taken.
    for (const std::string& name : tune.InstrumentNames) {
        const Instrument* found = nullptr;
        for (const Instrument& instrument : instruments)
            if (instrument.Name == name) found = &instrument;
        if (!found) Fail("tune '" + tune.Title + "' uses the unknown instrument '" + name + "'");
        Chunk(body, "INST", InstrumentChunk(*found));
    }
    for (const Pattern& pattern : tune.Patterns) Chunk(body, "PATT", PatternChunk(pattern));
    Bytes file;
    PutTag(file, "RIFF");
    // The RIFF size covers the DSMF tag and all chunks, but not the eight bytes of the RIFF tag
    // and the size itself.
    PutLe32(file, static_cast<uint32_t>(body.size()));
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

std::vector<std::pair<std::string, Bytes>> MakeModules(const std::string& sourceDir) {
    std::vector<Instrument> instruments = LoadInstruments(sourceDir + "/music/instruments.txt");
    std::vector<std::pair<std::string, Bytes>> modules;
    for (const char* name : {"ST", "MENU", "ABOUT", "DEAD"}) {
        std::string lower = name;
        // tolower is undefined for negative values other than EOF, hence the cast to unsigned
        // char. The source name is lower case and the output name upper case: music/menu.txt
        // becomes MENU.AFM.
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        modules.push_back(
            {std::string(name) + ".AFM", ModuleFile(ReadTune(sourceDir + "/music/" + lower + ".txt"), instruments)});
    }
    return modules;
}

}  // namespace datagen

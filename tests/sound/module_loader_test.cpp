// LoadModule and FreeModule on module files that the tests write.
#include <gtest/gtest.h>
#include <string>
#include "kit_fixture.h"
#include "module_builder.h"

namespace {

// Checks what LoadModule makes of well-formed and damaged files, and what FreeModule does
// afterwards. BaseChunks gives a valid set of chunks, and small helpers insert, repeat, cut or
// prefix bytes to turn it into one special file for each row of Cases. ModuleLoad writes that
// file, loads it and compares either the error code or the filled table slots. The ModuleFiles
// tests look closer at single results: the header bytes, the converted sample data, and a module
// freed while it plays.
Bytes InstrumentChunk(size_t dataBytes, uint16_t flags = 2) {
    Instrument in;
    in.Data.assign(dataBytes, 5);
    in.Flags = flags;
    return Chunk("INST", InstrumentChunkData(in));
}

Bytes PatternChunk() { return Chunk("PATT", PatternChunkData(Pattern{})); }

Bytes SongChunk(size_t bytes = 192) {
    Song song;
    song.Orders = {2, 1, 0};
    Bytes data = SongChunkData(song);
    // Cuts or zero-fills the header: 64 bytes keep the order count of 3 but lose the order list,
    // which starts at byte 64, and 193 is one more than a full header.
    data.resize(bytes, 0);
    return Chunk("SONG", data);
}

// SONG, two instruments and three patterns, with extra chunks where asked.
std::vector<Bytes> BaseChunks() {
    return {SongChunk(), InstrumentChunk(100), InstrumentChunk(40), PatternChunk(), PatternChunk(), PatternChunk()};
}

Bytes Base(int sizeError = 0) { return Riff("DSMF", BaseChunks(), sizeError); }

Bytes WithChunk(size_t at, const Bytes& chunk) {
    std::vector<Bytes> chunks = BaseChunks();
    // Positions follow BaseChunks: 0 is before SONG, 1 before the first instrument, 3 before the
    // first pattern, and 6 the end.
    chunks.insert(chunks.begin() + long(at), chunk);
    return Riff("DSMF", chunks);
}

Bytes WithRepeated(const Bytes& chunk, int count) {
    std::vector<Bytes> chunks{SongChunk()};
    chunks.insert(chunks.end(), size_t(count), chunk);
    return Riff("DSMF", chunks);
}

Bytes PatternOfLength(uint16_t length) {
    Bytes block;
    // The chunk holds the length field alone. As the length counts its own two bytes, 0 and 1 are
    // both too small.
    PutLe(block, length, 2);
    return WithChunk(3, Chunk("PATT", block));
}

Bytes Truncated(Bytes file, size_t cut) {
    // The RIFF size field keeps its old value, so it promises more than the file holds. cut must
    // not exceed the file's size.
    file.resize(file.size() - cut);
    return file;
}

Bytes Prefixed(size_t junk, Bytes file) {
    file.insert(file.begin(), junk, 0);
    return file;
}

// A RIFF size that ends right after the second pattern: the third is not read.
Bytes EndingEarly() { return Riff("DSMF", BaseChunks(), -int(PatternChunk().size())); }

// Instruments and Patterns are compared only when Error is 0.
struct ModuleCase {
    const char* Name;
    Bytes File;
    int32_t Offset;
    int16_t Error;  // 0: loads
    int Instruments, Patterns;
};

// GoogleTest finds this by argument type and prints the name in messages instead of the struct's
// raw bytes.
void PrintTo(const ModuleCase& c, std::ostream* out) { *out << c.Name; }

// The size field is normally the file size less 8, so RiffSizeBelowFour, which takes off the whole
// file size, stores -8 (0xFFFFFFF8). AtOffset passes the same 9 as offset that it puts in front as
// junk, while NotRiff shifts the file by one byte and still loads from 0.
const ModuleCase Cases[] = {
    {"SongInstrumentsPatterns", Base(), 0, 0, 2, 3},
    {"UnknownChunkOddSize", WithChunk(4, Chunk("TEXT", Bytes(37, 'x'))), 0, 0, 2, 3},
    {"EmptyInstrument", WithChunk(1, InstrumentChunk(0)), 0, 0, 3, 3},
    {"ShortSong", WithChunk(6, SongChunk(64)), 0, 0, 2, 3},
    {"RiffSizeEndsAtChunk", EndingEarly(), 0, 0, 2, 2},
    {"AtOffset", Prefixed(9, Base()), 9, 0, 2, 3},
    {"FormWave", Riff("WAVE", BaseChunks()), 0, 4, 0, 0},
    {"NotRiff", Prefixed(1, Base()), 0, 4, 0, 0},
    {"SongOver192", WithChunk(0, SongChunk(193)), 0, 4, 0, 0},
    {"Over100Instruments", WithRepeated(InstrumentChunk(1), 101), 0, 4, 0, 0},
    {"Over128Patterns", WithRepeated(PatternChunk(), 129), 0, 4, 0, 0},
    {"PatternLengthOne", PatternOfLength(1), 0, 4, 0, 0},
    {"PatternLengthZero", PatternOfLength(0), 0, 1, 0, 0},
    {"RiffSizeOneTooLarge", Base(1), 0, 5, 0, 0},
    {"RiffSizeBelowFour", Base(-int(Base().size())), 0, 5, 0, 0},
    {"FileCutShort", Truncated(Base(), 10), 0, 5, 0, 0},
    {"HeaderCutShort", Truncated(Base(), Base().size() - 8), 0, 5, 0, 0},
    {"Instrument64KiB", WithChunk(1, InstrumentChunk(65536)), 0, 5, 0, 0},
    {"OffsetPastEnd", Base(), 100000, 5, 0, 0},
};

class ModuleLoad : public OfflineKitTest, public ::testing::WithParamInterface<ModuleCase> {};

TEST_P(ModuleLoad, ReadsTheChunks) {
    const ModuleCase& c = GetParam();
    WriteBytes(Path("M.AFM"), c.File);
    // Cleared so that the checks below see only what this load sets, not a code left by an earlier
    // one.
    LoadError = 0;
    ModuleRecord* m = LoadModule(Path("M.AFM").c_str(), c.Offset);
    if (c.Error) {
        EXPECT_EQ(m, nullptr);
        EXPECT_EQ(LoadError, c.Error);
        return;
    }
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(LoadError, 0);
    EXPECT_STREQ(m->SourceName, "M.AFM");
    // Slots must be filled from the front without gaps and the rest stay null, so both the count
    // and the place are checked.
    for (int i = 0; i < MaxInstruments; ++i) EXPECT_EQ(m->InstrumentTable[i] != nullptr, i < c.Instruments) << i;
    for (int p = 0; p < MaxPatterns; ++p) EXPECT_EQ(m->PatternTable[p] != nullptr, p < c.Patterns) << p;
    // An instrument without data, as in EmptyInstrument, must have a null pointer and not an empty
    // block.
    for (int i = 0; i < c.Instruments; ++i)
        EXPECT_EQ(m->InstrumentTable[i]->SampleData == nullptr, m->InstrumentTable[i]->SampleLength == 0);
    FreeModule(m);
}

// The case name becomes part of the test name, so it must be unique and use only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Files, ModuleLoad, ::testing::ValuesIn(Cases),
                         [](const auto& test) { return std::string(test.param.Name); });

class ModuleFiles : public OfflineKitTest {};

TEST_F(ModuleFiles, SongHeaderAsTheFileHoldsIt) {
    WriteBytes(Path("M.AFM"), WithChunk(6, SongChunk(64)));
    ModuleRecord* m = LoadModule(Path("M.AFM").c_str(), 0);
    ASSERT_NE(m, nullptr);
    // The second, short SONG chunk overwrote only its own 64 bytes.
    EXPECT_EQ(m->SongHeader[SongOrderCount], 3);
    // The orders start at byte 64, just past the short chunk, so this 2 can come only from the
    // first SONG chunk.
    EXPECT_EQ(m->SongHeader[SongOrderList], 2);
    EXPECT_EQ(m->SongHeader[SongInitialTempo], 125);
    FreeModule(m);

    WriteBytes(Path("M.AFM"), Riff("DSMF", {SongChunk(64)}));
    m = LoadModule(Path("M.AFM").c_str(), 0);
    ASSERT_NE(m, nullptr);
    // With the short chunk alone, the rest of the header must read as zero, not as the 0xFF that
    // fills unused orders in a full one.
    for (int o = 0; o < 128; ++o) EXPECT_EQ(m->SongHeader[SongOrderList + o], 0);
    FreeModule(m);
    // Freeing null must be harmless; the test passes by getting past this call.
    FreeModule(nullptr);
}

TEST_F(ModuleFiles, MissingFile) {
    EXPECT_EQ(LoadModule(Path("NONE.AFM").c_str(), 0), nullptr);
    EXPECT_EQ(LoadError, 3);
}

// Instruments come to the kit as the flags say: unsigned, signed or
// delta-coded, and leave it as plain signed bytes.
TEST_F(ModuleFiles, InstrumentDataBecomesSigned) {
    struct Coding {
        uint16_t Flags;
        std::vector<int8_t> Stored, Played;
    };
    // Unsigned bytes lose 128: 0x80 becomes 0 and 0xFF becomes 127. Deltas are summed first: with
    // flags 4, 0x80, 1, 1, -2 add up to 0x80, 0x81, 0x82, 0x80, and taking 128 from each sum gives
    // 0, 1, 2, 0.
    const Coding table[] = {
        {0, {int8_t(0x80), int8_t(0xFF), 0, 0x7F}, {0, 127, -128, -1}},
        {2, {0, 127, -128, -1}, {0, 127, -128, -1}},
        {6, {1, 1, 1, -3}, {1, 2, 3, 0}},
        {4, {int8_t(0x80), 1, 1, -2}, {0, 1, 2, 0}},
    };
    for (const Coding& t : table) {
        SCOPED_TRACE("flags " + std::to_string(t.Flags));
        Instrument in;
        in.Data = t.Stored;
        in.Flags = t.Flags;
        WriteBytes(Path("M.AFM"), Riff("DSMF", {SongChunk(), Chunk("INST", InstrumentChunkData(in))}));
        ModuleRecord* m = LoadModule(Path("M.AFM").c_str(), 0);
        ASSERT_NE(m, nullptr);
        // Copies four samples, the length of every Stored row, while the module still owns them.
        std::vector<int8_t> played(m->InstrumentTable[0]->SampleData, m->InstrumentTable[0]->SampleData + 4);
        EXPECT_EQ(played, t.Played);
        EXPECT_EQ(m->InstrumentTable[0]->SampleFlags, t.Flags);
        FreeModule(m);
    }
}

// Freeing a module that still plays stops it first, so the mixer never
// reads freed memory (the sanitizers watch this).
TEST_F(ModuleFiles, FreeingAPlayingModuleStopsIt) {
    Song song;
    // 5000 samples at 8363 Hz last about 0.6 s, so the note is still sounding when the module is
    // freed after 512 frames.
    song.Instruments.push_back({SineData(5000, 32), 8363, 64});
    song.Patterns.resize(1);
    song.Patterns[0].Cells[0][0] = {49, 1, -1, -1, 0};
    WriteBytes(Path("M.AFM"), ModuleBytes(song));
    ModuleRecord* m = LoadModule(Path("M.AFM").c_str(), 0);
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(PlayMusic(m), 0);
    int16_t frames[2 * 512];
    SoundRender(frames, 512);
    FreeModule(m);
    // This second render is the real check: a voice still pointing at the freed sample would read
    // it here.
    SoundRender(frames, 512);
    EXPECT_EQ(PlayMusic(nullptr), -1);
}

}  // namespace

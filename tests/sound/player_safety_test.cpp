// Songs whose values refer to nothing or lie outside their ranges play
// safely: clamped where a value can be, silent where nothing is left.
#include <gtest/gtest.h>
#include <functional>
#include <string>
#include "kit_fixture.h"
#include "module_builder.h"
#include "sound/player.h"

namespace {

struct OddSong {
    const char* Name;
    std::function<void(Song&)> Change;
    std::function<void(Bytes&)> Patch;  // on the file bytes, after the change
    double RowSeconds;                  // 0: not checked
    bool Sounds;
};

void PrintTo(const OddSong& c, std::ostream* out) { *out << c.Name; }

void NoPatch(Bytes&) {}

// Byte offset of song header field in the file: RIFF header, SONG chunk header.
constexpr size_t SongAt = 12 + 8;

const OddSong Cases[] = {
    {"SpeedZeroTempoLow",
     [](Song& s) {
         s.Speed = 0;
         s.Tempo = 10;
     },
     NoPatch, 2.5 / 32, true},
    {"SpeedAbove31", [](Song& s) { s.Speed = 200; }, NoPatch, 31 * 0.02, true},
    {"NoPlayableOrder",
     [](Song& s) {
         s.Orders = {128, 200, 255};
     },
     NoPatch, 0, false},
    {"OrderCountAbove128", [](Song&) {}, [](Bytes& f) { f[SongAt + 36] = 200; }, 6 * 0.02, true},
    {"OrderCountZero", [](Song&) {}, [](Bytes& f) { f[SongAt + 36] = 0; }, 6 * 0.02, true},
    // A pattern that was never loaded plays as 64 empty rows.
    {"MissingPattern",
     [](Song& s) {
         s.Orders = {5, 0};
     },
     NoPatch, 6 * 0.02, false},
    {"ChannelsAbove16", [](Song&) {}, [](Bytes& f) { f[SongAt + 42] = 40; }, 6 * 0.02, true},
    {"OddNotesInstrumentsEffects",
     [](Song& s) {
         Cell* row = s.Patterns[0].Cells[1];
         row[0] = {97, 1, 200, 9, 255};
         row[1] = {255, 101, -1, 8, 200};
         row[2] = {49, 0, -1, 14, 0x90};
         row[3] = {49, 255, 64, 14, 0xDF};
         s.Patterns[0].Cells[2][0] = {49, 1, 70, 14, 0xCF};
         s.Patterns[0].Cells[3][5] = {0, 0, -1, 11, 200};
         s.Patterns[0].Cells[4][6] = {0, 0, -1, 13, 0xFF};
         s.Patterns[0].Cells[5][7] = {0, 0, -1, 15, 0};
         s.Patterns[0].Cells[6][0] = {0, 0, -1, 20, 0x33};
     },
     NoPatch, 6 * 0.02, true},
    {"PatternCutMidEntry", [](Song&) {},
     [](Bytes& f) {
         // The last pattern block claims one byte less than its entries need.
         f[f.size() - 1] = 0x80 | 0x40 | 0x10;
     },
     6 * 0.02, true},
};

class OddSongs : public OfflineKitTest, public ::testing::WithParamInterface<OddSong> {};

TEST_P(OddSongs, PlaySafely) {
    Song song;
    song.Instruments.push_back({SineData(3000, 32), 8363, 64});
    song.Patterns.resize(1);
    for (int row = 0; row < 64; row += 2) song.Patterns[0].Cells[row][0] = {49, 1, -1, -1, 0};
    GetParam().Change(song);
    Bytes file = ModuleBytes(song);
    GetParam().Patch(file);
    WriteBytes(Path("ODD.AFM"), file);
    ModuleRecord* m = LoadModule(Path("ODD.AFM").c_str(), 0);
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(PlayMusic(m), 0);
    std::vector<int16_t> left;
    int64_t secondRow = -1;
    for (int64_t f = 0; f < 2 * TestRate; ++f) {
        int16_t frame[2];
        SoundRender(frame, 1);
        left.push_back(frame[0]);
        if (secondRow < 0 && PlayerRow() == 1) secondRow = f;
    }
    if (GetParam().RowSeconds > 0) {
        EXPECT_NEAR(double(secondRow), GetParam().RowSeconds * TestRate, 44);
    }
    EXPECT_EQ(LevelIn(left, 0, int64_t(left.size())) > 100, GetParam().Sounds);
    StopMusic();
    FreeModule(m);
}

INSTANTIATE_TEST_SUITE_P(Values, OddSongs, ::testing::ValuesIn(Cases),
                         [](const auto& test) { return std::string(test.param.Name); });

}  // namespace

// The module player against libopenmpt, which reads the same module format:
// small modules, one feature each, rendered by both.
#include <gtest/gtest.h>
#include <cmath>
#include <functional>
#include <iterator>
#include <string>
#include "rendering.h"
#include "../support/runner.h"

namespace {

// Renders the same small song with the kit and with libopenmpt and compares the two. Each
// PlayerCase changes the song from BaseSong, ModuleBytes turns it into one set of bytes, and the
// kit loads these from a file while the reference takes them from memory. Row starts are compared
// first, because the reference's rows then set the windows in which pitch and level are measured
// in both renderings. The places where sound starts and stops come last, and a separate test
// compares panning in the same windows.
constexpr int64_t Millisecond = TestRate / 1000;
// One percent is about 17 cents, far less than a semitone, which is nearly 6 percent.
constexpr double PitchTolerance = 0.01;

// Instrument 1: a steady sine, 32 bytes a period, long enough to hold any
// note of these songs. Instrument 2: the same, but 16 bytes a period from
// byte 8192 on, so that a sample offset is heard as a pitch. Both play at
// the C2Rate given: slides and vibrato are measured in periods scaled to it.
Song BaseSong(uint16_t rate) {
    Song song;
    song.Instruments.push_back({SineData(60000, 32), rate, 64});
    // 8192 bytes are 256 whole periods of 32, so the second sine joins on without a jump.
    std::vector<int8_t> split = SineData(8192, 32);
    std::vector<int8_t> high = SineData(50000, 16);
    split.insert(split.end(), high.begin(), high.end());
    song.Instruments.push_back({split, rate, 64});
    song.Patterns.resize(1);
    return song;
}

void Put(Song& song, int pattern, int row, Cell cell, int channel = 0) {
    // Grows the pattern list on demand but not the orders: a case that uses pattern 1 or 2 must
    // also list it in Orders to have it played.
    if (int(song.Patterns.size()) <= pattern) song.Patterns.resize(pattern + 1);
    song.Patterns[pattern].Cells[row][channel] = cell;
}

Cell Note(int note, int command = -1, int param = 0) { return {note, 1, -1, command, param}; }
// Without note or instrument, the effect acts on whatever the channel is already playing.
Cell Effect(int command, int param) { return {0, 0, -1, command, param}; }

// Rate comes last with a default, so that only the cases which need another C2Rate name one.
struct PlayerCase {
    const char* Name;
    std::function<void(Song&)> Build;
    double Seconds;
    bool CompareLevels;
    uint16_t Rate = 8363;
};

// The game's instruments play at 16744 Hz; 16726 is the same pitch an octave
// up, stored the other way.
constexpr uint16_t DoubleRate = 16726;

// Slides up in rows 1 to 3, down faster in rows 4 to 7, then makes one fine step each way: command
// 14 with high digit 1 goes up, with 2 down.
void Portamento(Song& s) {
    Put(s, 0, 0, Note(49));
    for (int row = 1; row < 4; ++row) Put(s, 0, row, Effect(1, 4));
    for (int row = 4; row < 8; ++row) Put(s, 0, row, Effect(2, 9));
    Put(s, 0, 8, Effect(14, 0x18));
    Put(s, 0, 9, Effect(14, 0x2C));
}

void TonePortamento(Song& s) {
    Put(s, 0, 0, Note(37));
    // With command 3 the note is not struck anew but is the target of the slide; the zero
    // parameters below keep the speed of 12.
    Put(s, 0, 2, Note(49, 3, 12));
    for (int row = 3; row < 6; ++row) Put(s, 0, row, Effect(3, 0));
    // Command 5 goes on with the slide, now towards note 44, while lowering the volume.
    Put(s, 0, 6, Note(44, 5, 0x01));
    Put(s, 0, 7, Effect(5, 0x01));
}

void Vibrato(Song& s) {
    // The high digit is the speed, the low one the depth; parameter 0 in the next rows keeps both,
    // and command 6 adds a volume slide.
    Put(s, 0, 0, Note(49, 4, 0x48));
    for (int row = 1; row < 6; ++row) Put(s, 0, row, Effect(4, 0));
    Put(s, 0, 6, Effect(6, 0x02));
}

const PlayerCase Cases[] = {
    {"HeldNote", [](Song& s) { Put(s, 0, 0, Note(49)); }, 2, false},
    {"SpeedAndTempo",
     [](Song& s) {
         s.Speed = 3;
         // A tick lasts 2.5 / tempo seconds, so these rows start out at 3 * 2.5 / 150 = 0.05 s
         // each.
         s.Tempo = 150;
         Put(s, 0, 0, Note(49));
         // Command 15 sets the speed for small values and the tempo for those from 32 up: here 5
         // and 2 are speeds, 0x7D (125) and 200 tempos.
         Put(s, 0, 2, Effect(15, 5));
         Put(s, 0, 5, Effect(15, 0x7D));
         Put(s, 0, 7, Note(52, 15, 2));
         Put(s, 0, 9, Effect(15, 200));
     },
     3, false},
    {"PatternBreak",
     [](Song& s) {
         s.Orders = {0, 1, 0};
         Put(s, 0, 0, Note(49));
         // The parameter is read as decimal digits: 0x10 means row 10, where pattern 1 has its
         // note. Read as 16, it would skip the note.
         Put(s, 0, 3, Effect(13, 0x10));
         Put(s, 1, 10, Note(56));
         Put(s, 1, 13, Effect(13, 0x02));
     },
     3, false},
    {"PositionJump",
     [](Song& s) {
         s.Orders = {0, 1, 2};
         Put(s, 0, 0, Note(49));
         Put(s, 0, 4, Effect(11, 2));
         Put(s, 2, 0, Note(44));
         Put(s, 2, 2, Effect(11, 1));
         Put(s, 1, 0, Note(53));
         Put(s, 1, 3, Effect(11, 2));
         // A jump and a break in the same row, on two channels, must combine: on to order 2, but
         // at row 5.
         Put(s, 1, 3, Effect(13, 0x05), 1);
     },
     3, false},
    {"Portamento", Portamento, 2.5, false},
    {"TonePortamento", TonePortamento, 2.5, false},
    {"Vibrato", Vibrato, 2, false},
    {"PortamentoAtDoubleRate", Portamento, 2.5, false, DoubleRate},
    {"TonePortamentoAtDoubleRate", TonePortamento, 2.5, false, DoubleRate},
    {"VibratoAtDoubleRate", Vibrato, 2, false, DoubleRate},
    {"NoteAtHalfRate",
     [](Song& s) {
         Put(s, 0, 0, Note(49));
         // Twelve notes up doubles the rate, which brings the sample back to about 8363 Hz.
         Put(s, 0, 4, Note(61));
     },
     1.5, false, 4181},
    {"Arpeggio",
     [](Song& s) {
         s.Speed = 3;
         // Cycles through the note, 4 and 7 semitones above it, one per tick; at speed 3 each row
         // holds one full cycle.
         Put(s, 0, 0, Note(49, 0, 0x47));
         for (int row = 1; row < 6; ++row) Put(s, 0, row, Effect(0, 0x47));
     },
     1.5, false},
    {"VolumeSlide",
     [](Song& s) {
         Put(s, 0, 0, Note(49));
         for (int row = 1; row < 5; ++row) Put(s, 0, row, Effect(10, 0x03));
         for (int row = 5; row < 8; ++row) Put(s, 0, row, Effect(10, 0x20));
         // Sets the volume to 20; the two fine steps then make it 25 (0xA5 adds 5) and 16 (0xB9
         // takes off 9).
         Put(s, 0, 8, Effect(12, 20));
         Put(s, 0, 9, Effect(14, 0xA5));
         Put(s, 0, 10, Effect(14, 0xB9));
     },
     2.5, true},
    {"Tremolo",
     [](Song& s) {
         Put(s, 0, 0, Note(49, 7, 0x46));
         for (int row = 1; row < 6; ++row) Put(s, 0, row, Effect(7, 0));
     },
     1.5, true},
    {"SampleOffset",
     [](Song& s) {
         Put(s, 0, 0, {49, 2, -1, -1, 0});
         // The offset counts in units of 256 bytes: 0x20 starts at byte 8192, where the pitch is
         // an octave higher, and 0x10 at 4096, still in the low part.
         Put(s, 0, 3, {49, 2, -1, 9, 0x20});
         Put(s, 0, 6, {49, 2, -1, 9, 0x10});
         Put(s, 0, 9, {49, 2, -1, 9, 0});
     },
     2, false},
    {"NoteCut",
     [](Song& s) {
         // The parameters run from 0xC2 to 0xC5, cutting after 2 to 5 ticks, all within a row of
         // 6.
         for (int row = 0; row < 12; row += 3) Put(s, 0, row, Note(49, 14, 0xC2 + row / 3));
     },
     2, false},
    {"Retrigger",
     [](Song& s) {
         // Instrument 2 rises an octave after 1 s; a restart falls back.
         Put(s, 0, 0, {49, 2, -1, -1, 0});
         // Row 10 begins at 1.2 s, after the rise at 8192 / 8363 = 0.98 s, so a restart is heard
         // as a drop in pitch.
         Put(s, 0, 10, Effect(14, 0x93));
     },
     2.5, false},
    {"NoteDelay",
     [](Song& s) {
         for (int row = 0; row < 12; row += 3) {
             Put(s, 0, row, Note(49 + row, 14, 0xD1 + row / 3));
             // Silences the note before the next one is due, so that each delayed start shows up
             // as an edge of its own.
             Put(s, 0, row + 2, Effect(12, 0));
         }
     },
     2, false},
};

void PrintTo(const PlayerCase& c, std::ostream* out) { *out << c.Name; }

class PlayerReference : public GameFolderTest, public ::testing::WithParamInterface<PlayerCase> {};

TEST_P(PlayerReference, AgreesWithLibopenmpt) {
    Song song = BaseSong(GetParam().Rate);
    GetParam().Build(song);
    Bytes file = ModuleBytes(song);
    WriteBytes(Path("TEST.AFM"), file);
    Rendering kit = RenderWithKit(Path("TEST.AFM"), GetParam().Seconds);
    Rendering reference = RenderWithReference(file, GetParam().Seconds);
    ASSERT_FALSE(reference.Left.empty()) << "libopenmpt refused the module";
    // Equal lengths let one pair of frame numbers address both renderings.
    ASSERT_EQ(kit.Left.size(), reference.Left.size());

    // Row timing.
    ASSERT_EQ(kit.Rows.size(), reference.Rows.size());
    for (size_t i = 0; i < kit.Rows.size(); ++i) {
        SCOPED_TRACE("row start " + std::to_string(i));
        EXPECT_EQ(kit.Rows[i].Order, reference.Rows[i].Order);
        EXPECT_EQ(kit.Rows[i].Row, reference.Rows[i].Row);
        EXPECT_NEAR(double(kit.Rows[i].Frame), double(reference.Rows[i].Frame), double(Millisecond));
    }

    // Pitch and level of each row, away from its edges.
    double kitLevel0 = 0, referenceLevel0 = 0;
    // The last row start is left out, as no later one marks its end.
    for (size_t i = 0; i + 1 < reference.Rows.size(); ++i) {
        int64_t start = reference.Rows[i].Frame, length = reference.Rows[i + 1].Frame - start;
        // Uses the middle three fifths: a row of 120 ms is measured from 24 to 96 ms, clear of the
        // change at either end.
        int64_t from = start + length / 5, to = start + length * 4 / 5;
        SCOPED_TRACE("order " + std::to_string(reference.Rows[i].Order) + " row " +
                     std::to_string(reference.Rows[i].Row));
        double want = FrequencyIn(reference.Left, from, to);
        double got = FrequencyIn(kit.Left, from, to);
        // Where the reference yields no frequency there is nothing to divide by, so the pitch
        // check is skipped.
        if (want > 0) {
            EXPECT_NEAR(got / want, 1.0, PitchTolerance) << got << " Hz, want " << want << " Hz";
        }
        if (!GetParam().CompareLevels) continue;
        double wantLevel = LevelIn(reference.Left, from, to), gotLevel = LevelIn(kit.Left, from, to);
        // The first row is each renderer's own yardstick, so a different overall gain does not
        // matter. It must therefore sound in every case that compares levels.
        if (i == 0) {
            referenceLevel0 = wantLevel;
            kitLevel0 = gotLevel;
            continue;
        }
        EXPECT_NEAR(gotLevel / kitLevel0, wantLevel / referenceLevel0, 0.05);
    }

    // Where notes start and stop.
    std::vector<int64_t> kitEdges = SoundEdges(kit.Left), referenceEdges = SoundEdges(reference.Left);
    ASSERT_EQ(kitEdges.size(), referenceEdges.size());
    for (size_t i = 0; i < kitEdges.size(); ++i)
        EXPECT_NEAR(double(kitEdges[i]), double(referenceEdges[i]), double(Millisecond)) << "edge " << i;
}

// Each row sets another pan (the first through the channel's own); the share
// of the right side must be the reference's.
TEST_F(GameFolderTest, PansAsLibopenmptDoes) {
    const int pans[] = {40, 0, 20, 64, 88, 110, 128};
    Song song = BaseSong(8363);
    song.Pans[0] = uint8_t(pans[0]);
    Put(song, 0, 0, Note(49));
    for (int row = 1; row < int(std::size(pans)); ++row) Put(song, 0, row, Effect(8, pans[row]));
    Bytes file = ModuleBytes(song);
    WriteBytes(Path("TEST.AFM"), file);
    // Seven pans give 8 * 0.125 = 1 s, enough for the start of an eighth row at 0.84 s, which
    // closes the seventh window.
    double seconds = 0.125 * double(std::size(pans) + 1);  // a row lasts 0.12 s
    Rendering kit = RenderWithKit(Path("TEST.AFM"), seconds);
    Rendering reference = RenderWithReference(file, seconds);
    ASSERT_EQ(kit.Rows.size(), reference.Rows.size());
    // One row more than there are pans, since the loop reads the start of row i + 1.
    ASSERT_GT(kit.Rows.size(), std::size(pans));
    for (size_t i = 0; i < std::size(pans); ++i) {
        int64_t start = reference.Rows[i].Frame, length = reference.Rows[i + 1].Frame - start;
        int64_t from = start + length / 5, to = start + length * 4 / 5;
        auto rightShare = [&](const Rendering& r) {
            double left = LevelIn(r.Left, from, to), right = LevelIn(r.Right, from, to);
            // A share rather than a level, so the overall gain cancels out: equal sides give 0.5
            // in either renderer.
            return right / (left + right);
        };
        EXPECT_NEAR(rightShare(kit), rightShare(reference), 0.01) << "pan " << pans[i];
    }
}

INSTANTIATE_TEST_SUITE_P(Features, PlayerReference, ::testing::ValuesIn(Cases),
                         [](const auto& test) { return std::string(test.param.Name); });

}  // namespace

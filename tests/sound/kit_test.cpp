// The sound kit's operations: opening by card type, failures, the trace, and
// how music and samples share the four voices.
#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <vector>
#include "kit_fixture.h"
#include "module_builder.h"
#include "platform/headless/headless.h"

namespace {

SoundCardInfo Card(uint8_t type, uint16_t rate = 22050) {
    SoundCardInfo card{};
    card.CardType = type;
    card.MixingRate = rate;
    return card;
}

// Unlike the tests on Voices below, these open the kit themselves through SoundInit, so SetUp
// leaves it closed.
class KitOperations : public GameFolderTest {
  protected:
    void SetUp() override {
        GameFolderTest::SetUp();
        HeadlessReset();
        HeadlessCaptureTrace(1'000'000);
    }
    void TearDown() override {
        SoundDone();
        GameFolderTest::TearDown();
    }
};

TEST_F(KitOperations, EverythingFailsBeforeSoundInit) {
    // Empty records are enough, because each call has to be refused for want of an open kit.
    ModuleRecord module{};
    SampleRecord sample{};
    EXPECT_EQ(SampleStorage(), 0);
    EXPECT_EQ(SoundDone(), -1);
    EXPECT_EQ(SetVoices(4, 255), -1);
    EXPECT_EQ(PlayMusic(&module), -1);
    EXPECT_EQ(StopMusic(), -1);
    EXPECT_EQ(SetMusicVolume(64), -1);
    EXPECT_EQ(PlaySample(3, &sample), -1);
    EXPECT_EQ(UploadSample(&sample), -1);
    // Returns nothing to check; it only has to come back.
    SoundPoll();
}

TEST_F(KitOperations, OpensOnceByCardType) {
    // Each type is opened, refused a second opening with the same and with another card, and
    // closed. The next round opens only because SoundDone returned the kit to its closed state.
    for (uint8_t type : {0, 1, 4, 5, 6, 200}) {
        SCOPED_TRACE("card " + std::to_string(type));
        ASSERT_EQ(SoundInit(Card(type)), 0);
        EXPECT_EQ(SoundInit(Card(type)), -1);
        EXPECT_EQ(SoundInit(Card(0)), -1);
        ASSERT_EQ(SoundDone(), 0);
    }
    // The silent driver takes every call and plays nothing.
    ASSERT_EQ(SoundInit(Card(9)), 0);
    ModuleRecord module{};
    SampleRecord sample{};
    EXPECT_EQ(SetVoices(4, 255), 0);
    EXPECT_EQ(PlayMusic(&module), 0);
    // Music that is already playing is not started over: the second call fails, and only after
    // StopMusic does the same module start again.
    EXPECT_EQ(PlayMusic(&module), -1);
    EXPECT_EQ(StopMusic(), 0);
    EXPECT_EQ(PlayMusic(&module), 0);
    EXPECT_EQ(PlayMusic(nullptr), -1);
    EXPECT_EQ(SetMusicVolume(0), 0);
    EXPECT_EQ(PlaySample(3, &sample), 0);
    // Effects are less strict than music: no sample at all, or a voice that does not exist, still
    // gives 0.
    EXPECT_EQ(PlaySample(3, nullptr), 0);
    EXPECT_EQ(PlaySample(7, &sample), 0);
}

// Drops everything up to the first space, so the events compare without their times. In a line
// with no space, find gives npos, npos + 1 wraps to 0 and the line is kept whole.
std::vector<std::string> TraceEvents() {
    std::vector<std::string> events;
    for (const std::string& line : HeadlessTraceLines()) events.push_back(line.substr(line.find(' ') + 1));
    return events;
}

TEST_F(KitOperations, TracesEachOperation) {
    WriteBytes(Path("E1.AFS"), WaveBytes(11025, Bytes(100, 0x80)));
    Song song;
    song.Patterns.resize(1);
    WriteBytes(Path("MENU.AFM"), ModuleBytes(song));
    ASSERT_EQ(SoundInit(Card(4)), 0);
    SetVoices(4, 255);
    SampleRecord* sample = LoadSample(Path("E1.AFS").c_str(), 0);
    ModuleRecord* module = LoadModule(Path("MENU.AFM").c_str(), 0);
    PlayMusic(module);
    // The repeated call must fail and still leave a line, marked with its result.
    PlayMusic(module);
    SetMusicVolume(64);
    PlaySample(3, sample);
    StopMusic();
    FreeModule(module);
    FreeSample(sample);
    SoundDone();
    // The list is compared whole and in order. Loading and freeing leave no lines, and files
    // appear by name without their folder.
    std::vector<std::string> want = {"SoundInit card=4",
                                     "SetVoices count=4 amplification=255",
                                     "PlayMusic file=MENU.AFM",
                                     "PlayMusic file=MENU.AFM result=-1",
                                     "SetMusicVolume volume=64",
                                     "PlaySample voice=3 file=E1.AFS",
                                     "StopMusic",
                                     "SoundDone"};
    EXPECT_EQ(TraceEvents(), want);
}

// Music and samples on the voices, rendered offline.
class Voices : public OfflineKitTest {
  protected:
    // Instrument 1 (a 261 Hz sine at note 49) on channel, at rows 0 and 8.
    ModuleRecord* LoadMusic(int channel, uint8_t pan = 64) {
        Song song;
        // 60000 bytes at 8363 a second last over 7 seconds, longer than these tests render, so the
        // note does not run out.
        song.Instruments.push_back({SineData(60000, 32), 8363, 64});
        song.Patterns.resize(1);
        song.Patterns[0].Cells[0][channel] = {49, 1, -1, -1, 0};
        song.Patterns[0].Cells[8][channel] = {49, 1, -1, -1, 0};
        song.Pans[channel] = pan;
        // Each call writes over the same file. The caller frees the returned record.
        WriteBytes(Path("M.AFM"), ModuleBytes(song));
        return LoadModule(Path("M.AFM").c_str(), 0);
    }

    // bytes of unsigned 8-bit data at 22050 Hz.
    SampleRecord* LoadBytes(const Bytes& data) {
        WriteBytes(Path("S.AFS"), WaveBytes(22050, data));
        return LoadSample(Path("S.AFS").c_str(), 0);
    }

    // A 1104.7 Hz sine when played: 20 bytes a period at 3579364 / 162 bytes a second.
    SampleRecord* LoadTone() {
        // The period is 3579364 / 22050 = 162.33, cut to 162, which plays slightly faster than
        // 22050 bytes a second. 22050 bytes therefore last just under one second.
        Bytes data(22050);
        std::vector<int8_t> sine = SineData(data.size(), 20);
        for (size_t i = 0; i < data.size(); ++i) data[i] = uint8_t(sine[i] ^ 0x80);
        return LoadBytes(data);
    }

    // Appends to Left and Right, so the times given to Frequency and Level count from the test's
    // first Render, or from the last time the buffers were cleared.
    void Render(double seconds) {
        int frames = int(seconds * TestRate);
        std::vector<int16_t> out(2 * size_t(frames));
        SoundRender(out.data(), frames);
        for (int i = 0; i < frames; ++i) {
            Left.push_back(out[2 * i]);
            Right.push_back(out[2 * i + 1]);
        }
    }

    // Measures the left side only, which suffices for sounds in the middle.
    double Frequency(double from, double to) {
        return FrequencyIn(Left, int64_t(from * TestRate), int64_t(to * TestRate));
    }
    double Level(double from, double to) { return LevelIn(Left, int64_t(from * TestRate), int64_t(to * TestRate)); }

    std::vector<int16_t> Left, Right;
};

constexpr double MusicHz = 8363.0 / 32, ToneHz = 3579364.0 / 162 / 20;

TEST_F(Voices, SampleTakesAMusicVoiceUntilTheChannelsNextNote) {
    ModuleRecord* music = LoadMusic(1);
    SampleRecord* tone = LoadTone();
    ASSERT_TRUE(music && tone);
    PlayMusic(music);
    // Rows last 0.12 s, as row 8 starts at 0.96 s, so the sample cuts in at row 2. The note at row
    // 8 then has to take the voice back while the sample still has data left.
    Render(0.24);
    EXPECT_EQ(PlaySample(1, tone), 0);
    Render(1.0);
    // The windows stay clear of the changes at 0.24 s and 0.96 s, where both sounds would blur the
    // measurement. The tolerance of 1 percent is small beside the two pitches, about 261 and 1105
    // Hz.
    EXPECT_NEAR(Frequency(0.05, 0.2), MusicHz, MusicHz / 100);
    EXPECT_NEAR(Frequency(0.3, 0.9), ToneHz, ToneHz / 100);
    // Row 8 starts at 0.96 s.
    EXPECT_NEAR(Frequency(1.0, 1.2), MusicHz, MusicHz / 100);
    StopMusic();
    FreeModule(music);
    FreeSample(tone);
}

TEST_F(Voices, MusicVolumeLeavesSamplesAlone) {
    ModuleRecord* music = LoadMusic(0);
    SampleRecord* tone = LoadTone();
    ASSERT_TRUE(music && tone);
    PlayMusic(music);
    Render(0.2);
    SetMusicVolume(0);
    Render(0.2);
    // Voice 3 is not used by the music on channel 0, so neither cuts the other. The sample starts
    // while the music volume is 0 and must be heard at its usual level.
    PlaySample(3, tone);
    Render(0.3);
    SetMusicVolume(255);
    Render(0.3);
    EXPECT_GT(Level(0.05, 0.2), 1000);
    // The window starts 10 ms after the volume change, and from there the music must be completely
    // silent, not just quieter.
    EXPECT_EQ(Level(0.21, 0.4), 0);
    EXPECT_NEAR(Frequency(0.45, 0.7), ToneHz, ToneHz / 100);
    EXPECT_GT(Level(0.45, 0.7), 1000);
    // Both together: the music's level adds to the sample's.
    EXPECT_GT(Level(0.75, 1.0), Level(0.45, 0.7) * 1.2);
    StopMusic();
    FreeModule(music);
    FreeSample(tone);
}

TEST_F(Voices, OnlyVoicesZeroToThreeSound) {
    SampleRecord* tone = LoadTone();
    ASSERT_NE(tone, nullptr);
    // Such voices are accepted with 0 but must not sound; a voice number folded into the range 0
    // to 3 would show up in the level.
    for (int16_t voice : {-1, 4, 100}) EXPECT_EQ(PlaySample(voice, tone), 0);
    Render(0.1);
    EXPECT_EQ(Level(0, 0.1), 0);
    PlaySample(3, tone);
    Render(0.1);
    EXPECT_GT(Level(0.1, 0.2), 1000);
    FreeSample(tone);
}

TEST_F(Voices, FourLoudVoicesSaturate) {
    // 0xFF is the highest and 0x00 the lowest value of unsigned data. Four of them together pass
    // the 16-bit range and must stay at its limit; a sum that wrapped would change sign.
    for (uint8_t byte : {0xFF, 0x00}) {
        SampleRecord* loud = LoadBytes(Bytes(5000, byte));
        ASSERT_NE(loud, nullptr);
        for (int16_t voice = 0; voice < 4; ++voice) PlaySample(voice, loud);
        Left.clear();
        Render(0.05);
        int16_t want = byte ? 32767 : -32768;
        // The first 100 frames are left out because the samples freed in the previous pass may
        // still be fading there.
        EXPECT_EQ(std::count(Left.begin() + 100, Left.end(), want), long(Left.size()) - 100);
        FreeSample(loud);
    }
}

// A cut fades out over about 2 ms instead of dropping at once.
TEST_F(Voices, CutsFade) {
    SampleRecord* loud = LoadBytes(Bytes(20000, 0xFF));
    // 0x80 is the middle of unsigned data and so is silence: what is heard after the cut can only
    // be the rest of the old sample.
    SampleRecord* silent = LoadBytes(Bytes(20000, 0x80));
    ASSERT_TRUE(loud && silent);
    PlaySample(0, loud);
    Render(0.01);
    int16_t before = Left.back();
    EXPECT_GT(before, 10000);
    PlaySample(0, silent);
    Render(0.01);
    // The first frame after the cut. The level there is still over half of what it was, has
    // dropped 1 ms later and is exactly 0 after 3 ms.
    size_t cut = size_t(0.01 * TestRate);
    EXPECT_GT(Left[cut], before / 2);
    EXPECT_LT(Left[cut + TestRate / 1000], before);
    EXPECT_EQ(Left[cut + TestRate * 3 / 1000], 0);
    FreeSample(loud);
    FreeSample(silent);
}

TEST_F(Voices, ChannelPan) {
    struct PanCase {
        uint8_t Pan;
        bool LeftSounds, RightSounds;
    };
    // Pan 0 is fully left, 64 the middle and 128 fully right.
    for (PanCase c : {PanCase{0, true, false}, PanCase{64, true, true}, PanCase{128, false, true}}) {
        SCOPED_TRACE("pan " + std::to_string(c.Pan));
        ModuleRecord* music = LoadMusic(2, c.Pan);
        ASSERT_NE(music, nullptr);
        PlayMusic(music);
        // Each case measures only its own sound, so the previous case's frames have to go first.
        Left.clear();
        Right.clear();
        Render(0.1);
        StopMusic();
        FreeModule(music);
        Render(0.01);  // the stopped music's fade, before the next case
        EXPECT_EQ(LevelIn(Left, 0, long(Left.size())) > 1000, c.LeftSounds);
        EXPECT_EQ(LevelIn(Right, 0, long(Right.size())) > 1000, c.RightSounds);
    }
}

}  // namespace

// The kit's operations sent as commands to a mixer elsewhere (the browser's
// audio thread) mix exactly what the kit mixes itself; batches that are cut
// short or name what was never sent stop where they go wrong.
#include <gtest/gtest.h>
#include <functional>
#include <string>
#include <vector>
#include "../support/runner.h"
#include "module_builder.h"
#include "platform/headless/headless.h"
#include "rendering.h"
#include "sound/kit.h"
#include "sound/kit_commands.h"
#include "sound/kit_state.h"
#include "sound/render.h"

namespace {

// Global because the callback is a plain function and has nowhere else to put what it receives.
// Mix empties it after each step's batches are applied.
std::vector<std::vector<uint8_t>> Batches;

// Copies the bytes, so a batch does not depend on the sender's buffer after the call.
void Collect(const uint8_t* commands, int byteCount) { Batches.emplace_back(commands, commands + byteCount); }

// Steps get this by reference and may free or replace a record. One that frees a record must set
// its pointer to null, because Mix frees Tone and Music at the end.
struct Sounds {
    SampleRecord* Tone;
    SampleRecord* Looped;
    ModuleRecord* Music;
    std::string Folder;
};

// An operation of the kit, then this many frames of the mix.
struct Step {
    std::function<void(Sounds&)> Operation;
    int Frames;
};

class KitCommands : public GameFolderTest {
  protected:
    void SetUp() override {
        GameFolderTest::SetUp();
        HeadlessReset();
        Batches.clear();
        // Two instruments over two channels, a note every eight rows.
        Song song;
        song.Instruments.push_back({SineData(30000, 32), 8363, 64});
        song.Instruments.push_back({SineData(3000, 12), 16000, 40, 3, 1000, 3000});
        song.Patterns.resize(2);
        // Pattern 0 climbs from note 49 at row 0 to note 56 at row 56 on the first channel.
        // Pattern 1 repeats note 37 with the second instrument on the other channel, so both
        // instruments and both channels are heard.
        for (int row = 0; row < 64; row += 8) {
            song.Patterns[0].Cells[row][0] = {49 + row / 8, 1, -1, -1, 0};
            song.Patterns[1].Cells[row][1] = {37, 2, 48, 4, 0x44};
        }
        song.Orders = {0, 1};
        song.Pans[1] = 20;
        WriteBytes(Path("M.AFM"), ModuleBytes(song));
        Bytes tone(9000);
        std::vector<int8_t> sine = SineData(tone.size(), 20);
        // Turns signed samples into the unsigned form of the file: -128 becomes 0, 0 becomes 128
        // and 127 becomes 255.
        for (size_t i = 0; i < tone.size(); ++i) tone[i] = uint8_t(sine[i] ^ 0x80);
        WriteBytes(Path("T.AFS"), WaveBytes(22050, tone));
    }
    void TearDown() override {
        SoundDone();
        ForgetSentKitData();
        GameFolderTest::TearDown();
    }

    // Needs an open kit. The checks are EXPECT because a function that returns a value cannot use
    // ASSERT.
    Sounds Load() {
        Sounds sounds{LoadSample(Path("T.AFS").c_str(), 0), nullptr, LoadModule(Path("M.AFM").c_str(), 0), folder};
        EXPECT_TRUE(sounds.Tone && sounds.Music);
        // Looped is taken from the module's own table at index 1, its second instrument. It is not
        // freed separately, and no step may play it once the module is freed.
        if (sounds.Music) sounds.Looped = sounds.Music->InstrumentTable[1];
        return sounds;
    }

    // The mix of the steps with the kit mixing itself, or sending commands
    // that are applied before the next frames are mixed.
    std::vector<int16_t> Mix(const std::vector<Step>& steps, bool remote) {
        if (remote) {
            HeadlessSendAudioCommandsTo(Collect);
            SoundCardInfo card{};
            card.CardType = 4;
            card.MixingRate = TestRate;
            EXPECT_EQ(SoundInit(card), 0);
            // Makes sure that the commands really are sent; otherwise the test would compare the
            // kit with itself.
            EXPECT_EQ(KitMode, KitDriver::Remote);
        } else {
            EXPECT_EQ(SoundOpenOffline(TestRate), 0);
        }
        Sounds sounds = Load();
        std::vector<int16_t> mix;
        for (const Step& step : steps) {
            step.Operation(sounds);
            // What the operation sent, and on the first step what loading sent, has to be applied
            // before the frames are mixed, or the sound would start late and the two mixes would
            // differ.
            for (const auto& batch : Batches) EXPECT_TRUE(ApplyKitCommands(batch.data(), batch.size()));
            Batches.clear();
            size_t at = mix.size();
            // at counts samples, not frames: each frame adds two, so a step of 3000 frames adds
            // 6000.
            mix.resize(at + 2 * size_t(step.Frames));
            SoundRender(mix.data() + at, step.Frames);
        }
        FreeModule(sounds.Music);
        FreeSample(sounds.Tone);
        SoundDone();
        HeadlessSendAudioCommandsTo(nullptr);
        return mix;
    }
};

// Each scene is played twice, once per way of mixing, with freshly loaded records. That is why the
// operations take their records from Sounds and capture nothing.
const std::vector<std::pair<const char*, std::vector<Step>>> Scenes = {
    {"effects on two voices, one cut by the next",
     {{[](Sounds& s) { PlaySample(0, s.Tone); }, 3000},
      {[](Sounds& s) { PlaySample(3, s.Looped); }, 2000},
      {[](Sounds& s) { PlaySample(0, s.Looped); }, 4000}}},
    {"music with an effect over it, its volume, fewer voices, stopped and started again",
     {{[](Sounds& s) { PlayMusic(s.Music); }, 30000},
      {[](Sounds& s) { PlaySample(1, s.Tone); }, 5000},
      {[](Sounds&) { SetMusicVolume(90); }, 20000},
      {[](Sounds&) { SetVoices(1, 128); }, 20000},
      {[](Sounds&) { StopMusic(); }, 3000},
      {[](Sounds& s) { PlayMusic(s.Music); }, 10000}}},
    {"a sample freed while it plays fades out",
     {{[](Sounds& s) { PlaySample(2, s.Tone); }, 2000},
      {[](Sounds& s) {
           // The frames after this are mixed without the sample's record, so its fade has to come
           // out the same when it is sent as commands.
           FreeSample(s.Tone);
           s.Tone = nullptr;
       },
       2000}}},
    {"music freed while it plays stops, and plays when loaded anew",
     {{[](Sounds& s) { PlayMusic(s.Music); }, 20000},
      {[](Sounds& s) {
           FreeModule(s.Music);
           s.Music = nullptr;
       },
       3000},
      {[](Sounds& s) {
           // The path comes from Folder because the operation has no access to the test's Path.
           s.Music = LoadModule((s.Folder + "/M.AFM").c_str(), 0);
           EXPECT_EQ(PlayMusic(s.Music), 0);
       },
       20000}}},
};

TEST_F(KitCommands, MixAsTheKitItself) {
    for (const auto& [name, steps] : Scenes) {
        SCOPED_TRACE(name);
        std::vector<int16_t> itself = Mix(steps, false);
        std::vector<int16_t> sent = Mix(steps, true);
        // Two silent mixes would also be equal, so the scene must first be shown to sound.
        EXPECT_GT(LevelIn(itself, 0, int64_t(itself.size())), 100);
        // The mixes must agree in every sample; there is no tolerance.
        EXPECT_TRUE(itself == sent);
    }
}

// Commands by hand: an opcode and its fields of the given sizes.
Bytes Command(KitCommand op, std::initializer_list<std::pair<uint32_t, int>> fields = {}) {
    // The opcode takes one byte. An Effect with the fields {3, 1} and {5, 4} is thus six bytes:
    // the opcode, one for the voice and four for the sample's id.
    Bytes out{uint8_t(op)};
    for (auto [value, size] : fields) PutLe(out, value, size);
    return out;
}

Bytes Join(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}

// A sample of id with length bytes of data, of which only given are sent.
Bytes SampleCommand(uint32_t id, uint32_t length, uint32_t given) {
    // The length field and the bytes that follow are set separately: length 100 with given 10
    // promises 100 bytes and ends after 10.
    Bytes out = Command(KitCommand::Sample,
                        {{id, 4}, {2 | SampleHasData, 2}, {64, 1}, {length, 4}, {0, 4}, {0, 4}, {8363, 2}, {200, 2}});
    out.resize(out.size() + given, 0x40);
    return out;
}

// A module of id whose pattern 0 is a block of length bytes whose first word says said.
Bytes ModuleCommand(uint32_t id, uint16_t length, uint16_t said) {
    // The header and instrument entries are all zero, and the patterns after the first are sent
    // with length 0.
    Bytes out = Command(KitCommand::Module, {{id, 4}});
    out.resize(out.size() + SongHeaderBytes + 4 * MaxInstruments, 0);
    PutLe(out, length, 2);
    PutLe(out, said, 2);
    // The length includes the two bytes of the word itself, so length 10 adds 8 zeros. For length
    // 1 the sum would be one less than the present size and would cut the word in half, hence the
    // condition.
    if (length > 2) out.resize(out.size() + length - 2, 0);
    for (int p = 1; p < MaxPatterns; ++p) PutLe(out, 0, 2);
    return out;
}

TEST_F(KitCommands, DamagedBatchesStopWhereTheyGoWrong) {
    const Bytes open = Command(KitCommand::Open, {{4, 1}, {TestRate, 4}});
    const Bytes before = Command(KitCommand::MusicVolume, {{77, 1}});
    const Bytes after = Command(KitCommand::MusicVolume, {{11, 1}});
    // A volume of 77 afterwards shows that the command ahead of the damage was carried out and
    // that the one behind it, which would set 11, was not. The two batches that are cut short have
    // nothing behind the cut, since further bytes would be taken for the missing ones.
    const std::vector<std::pair<const char*, Bytes>> cases = {
        {"no such command", Join({before, Command(KitCommand(0)), after})},
        {"a command past the last", Join({before, Command(KitCommand(200)), after})},
        {"an effect of a sample never sent", Join({before, Command(KitCommand::Effect, {{0, 1}, {5, 4}}), after})},
        {"an effect on voice 4",
         Join({before, SampleCommand(5, 10, 10), Command(KitCommand::Effect, {{4, 1}, {5, 4}}), after})},
        {"music never sent", Join({before, Command(KitCommand::Music, {{9, 4}}), after})},
        {"a sample sent twice", Join({before, SampleCommand(5, 10, 10), SampleCommand(5, 10, 10), after})},
        {"a sample of id 0", Join({before, SampleCommand(0, 10, 10), after})},
        {"a sample cut short", Join({before, SampleCommand(5, 100, 10)})},
        {"a pattern whose length word disagrees", Join({before, ModuleCommand(3, 10, 12), after})},
        {"a pattern too short for its length word", Join({before, ModuleCommand(3, 1, 1), after})},
        {"an opening at rate 0", Join({before, Command(KitCommand::Open, {{4, 1}, {0, 4}}), after})},
        {"a field cut short", Join({before, Bytes{uint8_t(KitCommand::ForgetSample), 1, 0}})},
    };
    for (const auto& [name, batch] : cases) {
        SCOPED_TRACE(name);
        // Opening again has to succeed even after a batch that failed.
        ASSERT_TRUE(ApplyKitCommands(open.data(), open.size()));
        EXPECT_FALSE(ApplyKitCommands(batch.data(), batch.size()));
        EXPECT_EQ(KitMusicVolume, 77);
    }
    // The same without the damage is whole.
    Bytes whole = Join({open, SampleCommand(5, 10, 10), ModuleCommand(3, 10, 10), Command(KitCommand::Music, {{3, 4}}),
                        Command(KitCommand::Effect, {{3, 1}, {5, 4}}), after});
    EXPECT_TRUE(ApplyKitCommands(whole.data(), whole.size()));
    EXPECT_EQ(KitMusicVolume, 11);
}

}  // namespace

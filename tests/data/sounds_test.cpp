// Sound effects end before the game frees them, and none reaches the full
// range that the music's instruments use, so no effect is louder than the music.
// Neither they nor the instruments are offset from zero.
#include <gtest/gtest.h>
#include <cstdlib>
#include "game_files.h"

namespace {

double Seconds(const datagen::Bytes& wave) { return (wave.size() - 44) / static_cast<double>(Le32(wave, 24)); }

int Peak(const datagen::Bytes& wave) {
    int peak = 0;
    for (size_t i = 44; i < wave.size(); ++i) peak = std::max(peak, std::abs(wave[i] - 128));
    return peak;
}

// The mean of samples [from, to) as a fraction of full scale.
double Offset(const std::vector<int>& samples, size_t from, size_t to) {
    double sum = 0;
    for (size_t i = from; i < to; ++i) sum += samples[i];
    return to > from ? sum / double(to - from) / 128 : 0;
}

}  // namespace

TEST(SoundEffects, EndBeforeTheWaitThatFreesThem) {
    // Played and freed after a fixed wait: 70 frames of the cheat toggle,
    // 35 on the game-over screen, 30 for the one-shot sounds (a frame is 40
    // ms, and the first wait may be cut short by up to one frame).
    const struct {
        const char* Name;
        int Frames;
    } cases[] = {{"E1", 70}, {"M1", 35}, {"E2", 30}, {"E3", 30}, {"E4", 30}, {"E5", 30}, {"M10", 30}};
    for (const auto& c : cases) {
        datagen::Bytes wave = ReadGameFile(std::string(c.Name) + ".AFS");
        ASSERT_GT(wave.size(), 44u) << c.Name;
        EXPECT_LE(Seconds(wave), (c.Frames - 1) * 0.04) << c.Name;
    }
    for (const std::string& name : SampleNames()) EXPECT_LE(Seconds(ReadGameFile(name + ".AFS")), 2.8) << name;
}

TEST(SoundEffects, StayBelowTheMusic) {
    for (const std::string& name : SampleNames()) {
        datagen::Bytes wave = ReadGameFile(name + ".AFS");
        ASSERT_GT(wave.size(), 44u) << name;
        EXPECT_GT(Peak(wave), 16) << name << " is nearly silent";
        EXPECT_LE(Peak(wave), 110) << name;
    }
}

// An offset is inaudible power that uses up the mixer's headroom and thumps
// when a sound starts or stops. For an instrument that loops, the loop counts,
// as a held note repeats it.
TEST(Sounds, AreCentredOnZero) {
    for (const std::string& name : SampleNames()) {
        datagen::Bytes wave = ReadGameFile(name + ".AFS");
        std::vector<int> samples;
        for (size_t i = 44; i < wave.size(); ++i) samples.push_back(wave[i] - 128);
        EXPECT_LT(std::abs(Offset(samples, 0, samples.size())), 0.01) << name;
    }
    for (const char* name : {"ST.AFM", "MENU.AFM", "ABOUT.AFM", "DEAD.AFM"}) {
        datagen::Bytes b = ReadGameFile(name);
        for (size_t at = 12; at + 8 <= b.size(); at += 8 + Le32(b, at + 4)) {
            if (std::string(b.begin() + at, b.begin() + at + 4) != "INST") continue;
            size_t r = at + 8;
            std::vector<int> samples(b.begin() + r + 64, b.begin() + r + 64 + Le32(b, r + 16));
            for (int& v : samples) v = static_cast<int8_t>(v);
            bool loops = Le16(b, r + 13) & 1;
            EXPECT_LT(std::abs(Offset(samples, loops ? Le32(b, r + 20) : 0, loops ? Le32(b, r + 24) : samples.size())),
                      0.01)
                << name << " " << std::string(b.begin() + r, b.begin() + r + 13).c_str();
        }
    }
}

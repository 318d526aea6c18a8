// Sound effects end before the game frees them, and none reaches the full
// range that the music's instruments use, so no effect is louder than the music.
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

// The game's four tunes, each at the music volume the game plays it at (the
// intro at full volume, the menu, about and game-over music at 64), sound
// about as loud as each other and never reach the end of the scale.
#include <gtest/gtest.h>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>
#include "sound/kit.h"
#include "sound/render.h"

namespace {

struct Loudness {
    double RmsDb = -200;
    int Peak = 0;
};

// Thirty seconds of the tune as the kit mixes it.
Loudness Measure(const char* name, uint8_t musicVolume) {
    Loudness result;
    if (SoundOpenOffline(22050) != 0) return result;
    ModuleRecord* module = LoadModule((std::string(KELDORAN_GAME_DIR) + "/" + name).c_str(), 0);
    if (module) {
        SetVoices(4, ModuleAmplification(module));
        PlayMusic(module);
        SetMusicVolume(musicVolume);
        std::vector<int16_t> chunk(2 * 2205);
        double sum = 0;
        long count = 0;
        for (int n = 0; n < 300; ++n) {
            SoundRender(chunk.data(), 2205);
            for (int16_t v : chunk) {
                sum += double(v) * v;
                result.Peak = std::max(result.Peak, std::abs(int(v)));
            }
            count += long(chunk.size());
        }
        result.RmsDb = 10 * std::log10(sum / double(count) / (32768.0 * 32768.0));
        StopMusic();
        FreeModule(module);
    }
    SoundDone();
    return result;
}

}  // namespace

TEST(MusicLoudness, EveryTuneWithinThreeDecibelsOfTheIntro) {
    Loudness intro = Measure("ST.AFM", 255);
    ASSERT_GT(intro.RmsDb, -60) << "ST.AFM did not play";
    EXPECT_LT(intro.Peak, 32767);
    for (const char* name : {"MENU.AFM", "ABOUT.AFM", "DEAD.AFM"}) {
        Loudness tune = Measure(name, 64);
        EXPECT_NEAR(tune.RmsDb, intro.RmsDb, 3.0) << name << " against the intro";
        EXPECT_LT(tune.Peak, 32767) << name;
    }
}

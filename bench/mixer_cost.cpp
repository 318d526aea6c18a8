// The sound fill routine's cost per output buffer as a share of the
// buffer's duration, for the buffer lengths the SDL output can use: the
// game's menu music on the four voices at 44100 Hz, with an effect started
// on one of the voices every 50 ms as in a busy game. The default buffer
// (KELDORAN.INI [sound] buffer) is the smallest that stays well below 10 %.
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "sound/kit.h"
#include "sound/mixer.h"
#include "sound/module.h"
#include "sound/render.h"
#include "sound/sample.h"

namespace {

constexpr int Rate = 44100;
constexpr int RenderSeconds = 60;
constexpr int EffectFrames = Rate / 20;

}  // namespace

int main() {
    std::string folder = KELDORAN_GAME_DIR;
    if (SoundOpenOffline(Rate) != 0) return 1;
    ModuleRecord* music = LoadModule((folder + "/MENU.AFM").c_str(), 0);
    SampleRecord* effect = LoadSample((folder + "/G1.AFS").c_str(), 0);
    if (music == nullptr || effect == nullptr) {
        std::printf("skipped: MENU.AFM and G1.AFS are not in %s yet\n", folder.c_str());
        return 0;
    }
    SetVoices(KitVoices, ModuleAmplification(music));
    PlayMusic(music);
    std::printf("menu music and an effect every 50 ms, %d s at %d Hz per buffer length\n", RenderSeconds, Rate);
    for (int frames : {128, 256, 512, 1024, 2048}) {
        std::vector<int16_t> buffer(size_t(frames) * 2);
        long buffers = long(RenderSeconds) * Rate / frames;
        long sinceEffect = 0, busyVoices = 0;
        auto start = std::chrono::steady_clock::now();
        for (long b = 0; b < buffers; ++b) {
            if ((sinceEffect += frames) >= EffectFrames) {
                sinceEffect = 0;
                PlaySample(int16_t(b % KitVoices), effect);
            }
            SoundRender(buffer.data(), frames);
            for (const Voice& voice : Voices) busyVoices += voice.Data != nullptr;
        }
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        double perBuffer = seconds / double(buffers);
        double duration = double(frames) / Rate;
        std::printf(
            "%5d frames (%5.1f ms): %7.2f us per buffer, %6.3f %% of its duration (goal < 10 %%), "
            "%.1f voices busy\n",
            frames, duration * 1000, perBuffer * 1e6, 100 * perBuffer / duration, double(busyVoices) / double(buffers));
    }
    SoundDone();
    return 0;
}

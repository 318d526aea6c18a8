#include "sound/render.h"
#include <algorithm>
#include "sound/mixer.h"
#include "sound/player.h"

namespace {
int FramesToTick;  // what is left of the music's current tick
}

void SoundRender(int16_t* stereoFrames, int frameCount) {
    while (frameCount > 0) {
        int n = frameCount;
        if (PlayerModule()) {
            if (FramesToTick <= 0) FramesToTick = PlayerTick();
            n = std::min(n, FramesToTick);
            FramesToTick -= n;
        } else {
            FramesToTick = 0;
        }
        MixFrames(stereoFrames, n);
        stereoFrames += 2 * n;
        frameCount -= n;
    }
}

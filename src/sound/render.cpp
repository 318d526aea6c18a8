/*
 * Mixes up to each music tick before the player runs the next.
 */
#include "sound/render.h"
#include "sound/mixer.h"
#include "sound/player.h"

void SoundRender(int16_t* stereoFrames, int frameCount) {
    while (frameCount > 0) {
        // Never 0, so the loop ends.
        int n = PlayerModule() ? PlayerStep(frameCount) : frameCount;
        MixFrames(stereoFrames, n);
        stereoFrames += 2 * n;
        frameCount -= n;
    }
}

/*
 * Brackets a run with the 100 Hz timer, and renders sound in blocks of at most a second.
 */
#include "support/game_run.h"

#include "platform/headless/headless.h"
#include "services/frame_clock.h"
#include "sound/render.h"
#include "sound/timer.h"

namespace {
constexpr int MixRate = 8000;
}  // namespace

void StartGameRun() {
    HeadlessReset();
    HeadlessSetTimeLimit(600'000'000);
    InitTimer();
    SetTimerRate(100);
    SetTimerCallback(TimerTick);
}

void EndGameRun() { DoneTimer(); }

int OpenOfflineSoundKit() { return SoundOpenOffline(MixRate); }

void MixSeconds(double seconds) {
    static int16_t frames[2 * MixRate];
    // Each block overwrites the last: 2 seconds take two blocks of 8000 frames, 0.5 one of 4000.
    for (int left = int(seconds * MixRate); left > 0; left -= MixRate)
        SoundRender(frames, left < MixRate ? left : MixRate);
}

#include "services/frame_clock.h"

#include <cmath>

#include "platform/clock.h"
#include "platform/idle.h"
#include "sound/kit.h"

std::atomic<uint8_t> FrameFlag{0};

namespace {

constexpr uint16_t TicksPerFrame = 4;
uint16_t TickCounter = 0;       // touched only by TimerTick
double DelayAccumulator = 0.0;  // hundredths not yet waited by AccumulatedDelay

}  // namespace

void TimerTick() {
    if (++TickCounter >= TicksPerFrame) {
        FrameFlag.store(1);
        TickCounter = 0;
    }
    SoundPoll();
}

void WaitFrames(unsigned n) {
    PlatformFrameDone();
    for (unsigned frame = 0; frame < n; ++frame) {
        FrameFlag.store(0);
        while (FrameFlag.load() == 0) PlatformIdleUntil(NoIdleDeadline);
    }
}

void WaitForFrame() {
    PlatformFrameDone();
    while (FrameFlag.load() == 0) PlatformIdleUntil(NoIdleDeadline);
    FrameFlag.store(0);
}

void WaitHundredths(int32_t n) {
    if (n <= 0) return;
    // Elapsed time is summed reading by reading, so the wrap at midnight (and a
    // wait of more than a day) counts correctly.
    uint32_t previous = ClockTimeOfDay();
    int64_t elapsed = 0;
    while (elapsed < n) {
        PlatformIdle();
        uint32_t now = ClockTimeOfDay();
        elapsed += (now + HundredthsPerDay - previous) % HundredthsPerDay;
        previous = now;
    }
}

void AccumulatedDelay(double x) {
    DelayAccumulator += x;
    if (DelayAccumulator < 1.0) return;
    WaitHundredths(int32_t(std::lround(DelayAccumulator)));
    DelayAccumulator = 0.0;  // the fraction is dropped, not carried
}

void ResetAccumulatedDelay() { DelayAccumulator = 0.0; }

void Delay(unsigned milliseconds) {
    uint64_t end = ClockMilliseconds() + milliseconds;
    while (ClockMilliseconds() < end) PlatformIdleUntil(end);
}

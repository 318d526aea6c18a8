// The game's frame clock in the window: the 100 Hz timer with the game's
// tick routine, a frame loop that waits for each frame and changes the whole
// screen (so every frame is presented), as play does. Prints the mean and
// the standard deviation of the frame-to-frame intervals. Run under Xvfb by
// bench/sdl_idle_cpu.sh.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <algorithm>
#include <cstring>
#include <vector>

#include "graphics/pages.h"
#include "platform/display.h"
#include "services/frame_clock.h"
#include "sound/timer.h"

namespace {

constexpr int WarmUpFrames = 25;
constexpr int Frames = 250;  // 10 s

double Now() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

int main() {
    if (!InitGraphics(2)) {
        std::puts("skipped: no display");
        return 0;
    }
    for (int i = 0; i < 256; ++i) DisplaySetDacEntry(uint8_t(i), uint8_t(i / 4), uint8_t(63 - i / 4), uint8_t(i % 64));
    InitTimer();
    SetTimerRate(100);
    SetTimerCallback(TimerTick);
    std::vector<double> starts;
    for (int frame = 0; frame < WarmUpFrames + Frames; ++frame) {
        WaitForFrame();
        if (frame >= WarmUpFrames) starts.push_back(Now());
        std::memset(DisplayPixels(), frame & 0xFF, PageBytes);
    }
    DoneTimer();
    DoneGraphics();
    std::vector<double> intervals;
    double sum = 0, squares = 0;
    for (size_t i = 1; i < starts.size(); ++i) {
        intervals.push_back(starts[i] - starts[i - 1]);
        sum += intervals.back();
        squares += intervals.back() * intervals.back();
    }
    double count = double(intervals.size()), mean = sum / count;
    std::sort(intervals.begin(), intervals.end());
    // The percentiles show whether a large deviation comes from a few stalls
    // of a busy machine or from every frame.
    std::printf(
        "frames in the window: %d intervals, mean %.2f ms, standard deviation %.3f ms (goal <= 1); "
        "5th..95th percentile %.2f..%.2f ms, extremes %.2f..%.2f ms\n",
        int(count), mean, std::sqrt(std::max(0.0, squares / count - mean * mean)), intervals[intervals.size() / 20],
        intervals[intervals.size() * 19 / 20], intervals.front(), intervals.back());
    return 0;
}

// The editor's cost per mouse pass on the headless backend: the mouse moving
// over the play area (preview: a page copy and a screen copy per pass) and
// painting (a full redraw per pass), as wall-clock microseconds per pass and
// the share of a 70 Hz refresh that this takes.
#include <chrono>
#include <cstdio>
#include "editor/editor.h"
#include "graphics/pages.h"
#include "input/mouse.h"
#include "platform/headless/headless.h"

namespace {

constexpr double RefreshesPerSecond = 70;
constexpr uint64_t PhaseMicroseconds = 20'000'000;

// Moving for one phase, painting for the next, then quitting with Y.
void Drive(uint64_t now) {
    static uint64_t stepAt = 0;
    if (now < stepAt) return;
    stepAt = now + 1000;
    const uint64_t second = now / 1'000'000;
    const uint16_t x = uint16_t((now / 20'000) % 600 + 20), y = uint16_t((now / 50'000) % 170);
    if (now < PhaseMicroseconds) {
        HeadlessSetMouse(x, y);
    } else if (now < 2 * PhaseMicroseconds) {
        HeadlessSetMouse(x, y);
        HeadlessSetButtons(second % 2 ? 1 : 2);
    } else if (now < 2 * PhaseMicroseconds + 100'000) {
        HeadlessSetButtons(0);
        HeadlessSetMouse(600, 190);
    } else if (now < 2 * PhaseMicroseconds + 200'000) {
        HeadlessSetButtons(1);
    } else if (now < 2 * PhaseMicroseconds + 300'000) {
        HeadlessSetButtons(0);
    } else {
        HeadlessPushKey({'y', 0x15});
        stepAt = UINT64_MAX;
    }
}

struct Lap {
    uint64_t virtualMicroseconds;
    std::chrono::steady_clock::time_point wall;
};
Lap Laps[3];

void Record(uint64_t now) {
    static int next = 0;
    const uint64_t marks[3] = {1'000'000, PhaseMicroseconds, 2 * PhaseMicroseconds};
    if (next < 3 && now >= marks[next]) Laps[next++] = {now, std::chrono::steady_clock::now()};
    Drive(now);
}

void Report(const char* what, const Lap& from, const Lap& to) {
    const double passes = double(to.virtualMicroseconds - from.virtualMicroseconds) / 1e6 * RefreshesPerSecond;
    const double wall = std::chrono::duration<double, std::micro>(to.wall - from.wall).count();
    std::printf("%-34s %8.1f us per pass  %6.2f %% of a refresh\n", what, wall / passes,
                wall / passes / (1e6 / RefreshesPerSecond) * 100);
}

}  // namespace

int main() {
    HeadlessReset();
    HeadlessSetTimeLimit(3 * PhaseMicroseconds);
    if (!InitGraphics(2)) return 1;
    ActivePage = 0;
    InitMouse();
    HeadlessSetIdleHook(Record);
    LevelEditor();
    HeadlessSetIdleHook(nullptr);
    DoneGraphics();
    Report("moving over the play area", Laps[0], Laps[1]);
    Report("painting and clearing (redraws)", Laps[1], Laps[2]);
    return 0;
}

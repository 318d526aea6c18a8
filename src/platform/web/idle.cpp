// The waits of the game (the rule is RealTimeWait): serve every device, then give the browser control
// until the next thing falls due, and deliver the timer ticks that fell due.
// The game's waits are plain loops; ASYNCIFY turns each sleep here into a
// return to the browser's event loop, which delivers input and draws the
// page meanwhile.
#include <algorithm>
#include <cmath>
#include <emscripten.h>

#include "platform/menu/player_menu.h"
#include "platform/runtime/idle_services.h"
#include "platform/runtime/real_time_wait.h"
#include "platform/web/internal.h"

namespace {

constexpr uint64_t StepMicroseconds = 1000;
constexpr unsigned MenuStepMilliseconds = 20;

double Milliseconds(uint64_t microseconds) {
    return microseconds == UINT64_MAX ? INFINITY : static_cast<double>(microseconds) / 1000;
}

// Serves the devices; returns when the earliest of them falls due again.
double ServeDevices(double now) {
    RunIdleServices();
    double due = std::min(ServeKeyRepeat(now), ServePointerButtons(now));
    ServeAudio();
    ServePrinter();
    ServeSavedFiles();
    if (ServePads(now)) WebNoteInput();
    return due;
}

// Serves the devices and gives the browser control until wakeAt at most;
// true when input came meanwhile. Even a step that is due at once yields, so
// the page stays alive through loops that only poll. The screen is looked at
// before the sleep only: the game has drawn what it will draw until then.
bool ServeAndYield(uint64_t wakeAtMicroseconds) {
    double now = WebNowMilliseconds();
    double wakeAt = std::min({Milliseconds(wakeAtMicroseconds), ServeDevices(now), ServeDisplay(now)});
    uint64_t inputBefore = WebInputEvents();
    now = WebNowMilliseconds();
    emscripten_sleep(wakeAt > now ? static_cast<unsigned>(std::ceil(wakeAt - now)) : 0);
    ServeDevices(WebNowMilliseconds());
    return WebInputEvents() != inputBefore;
}

// The wait rule calls it directly (a lambda, not a pointer to it).
constexpr auto Serve = [](uint64_t wakeAt) { return ServeAndYield(wakeAt); };

}  // namespace

void BackendWait(JournalKind kind, uint64_t deadlineMicroseconds) {
    RealTimeWait(kind, deadlineMicroseconds, StepMicroseconds, Serve);
}

void BackendReplayWait(JournalKind, uint64_t, uint64_t paceUntil) { RealTimeReplayWait(paceUntil, Serve); }

void BackendServe() { ServeAndYield(0); }

void BackendHoldGame(bool held) {
    HoldWebClock(held);
    HoldWebAudio(held);
}

// The held game: no timer, no sound fed, no key repeat; the page's input
// reaches the menu through the callbacks meanwhile.
void BackendMenuStep() {
    RunIdleServices();
    emscripten_sleep(MenuStepMilliseconds);
    PlayerMenuServePointer();
    PresentIfChanged();
}

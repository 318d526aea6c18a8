// The waits of the game: serve every device, then give the browser control
// until the next thing falls due, and deliver the timer ticks that fell due.
// The game's waits are plain loops; ASYNCIFY turns each sleep here into a
// return to the browser's event loop, which delivers input, draws the page
// and runs the audio meanwhile.
#include <algorithm>
#include <cmath>
#include <emscripten.h>

#include "platform/menu/player_menu.h"
#include "platform/runtime/idle_services.h"
#include "platform/runtime/quit_request.h"
#include "platform/runtime/timer_schedule.h"
#include "platform/web/internal.h"

namespace {

constexpr double StepMilliseconds = 1;
constexpr unsigned MenuStepMilliseconds = 20;

double Milliseconds(uint64_t microseconds) {
    return microseconds == UINT64_MAX ? INFINITY : static_cast<double>(microseconds) / 1000;
}

// Serves the devices; returns when the earliest of them falls due again.
double ServeDevices(double now) {
    RunIdleServices();
    double due = std::min({ServeKeyRepeat(now), ServePointerButtons(now), ServeAudio(now)});
    ServePrinter();
    ServeSavedFiles();
    return std::min(due, ServeDisplay(now));
}

// Serves the devices and gives the browser control until wakeAt at most;
// true when input came meanwhile. Even a step that is due at once yields, so
// the page stays alive through loops that only poll.
bool ServeAndYield(double wakeAt) {
    wakeAt = std::min(wakeAt, ServeDevices(WebNowMilliseconds()));
    uint64_t inputBefore = WebInputEvents();
    double now = WebNowMilliseconds();
    emscripten_sleep(wakeAt > now ? static_cast<unsigned>(std::ceil(wakeAt - now)) : 0);
    ServeDevices(WebNowMilliseconds());
    return WebInputEvents() != inputBefore;
}

}  // namespace

void BackendWait(JournalKind kind, uint64_t deadlineMicroseconds) {
    double end =
        kind == JournalKind::IdleStep ? WebNowMilliseconds() + StepMilliseconds : Milliseconds(deadlineMicroseconds);
    for (;;) {
        uint64_t ticks = TimerTicksDelivered();
        bool input = ServeAndYield(std::min(end, Milliseconds(NextTimerTickAt())));
        ServeTimer(BackendMicroseconds());
        if (WebNowMilliseconds() >= end) return;
        // The retrace returns at the start of the refresh, whatever came
        // meanwhile; the other waits end at a tick, input or a quit request.
        if (kind != JournalKind::Retrace && (input || ticks != TimerTicksDelivered() || QuitRequestPending())) return;
    }
}

void BackendReplayWait(JournalKind, uint64_t, uint64_t paceUntil) {
    // Input ends the pause, so that Esc is seen at once; the next wait
    // makes up the pace.
    while (!ServeAndYield(Milliseconds(paceUntil)) && BackendMicroseconds() < paceUntil) {}
}

void BackendServe() { ServeAndYield(0); }

void BackendHoldGame(bool held) { HoldWebClock(held); }

// The held game: no timer, no sound fed, no key repeat; the page's input
// reaches the menu through the callbacks meanwhile.
void BackendMenuStep() {
    RunIdleServices();
    emscripten_sleep(MenuStepMilliseconds);
    PlayerMenuServePointer();
    PresentIfChanged();
}

// The idle steps: serve every device, then give the browser control until
// the next thing falls due. The game's waits are plain loops; ASYNCIFY turns
// each sleep here into a return to the browser's event loop, which delivers
// input, draws the page and runs the audio meanwhile.
#include <algorithm>
#include <cmath>
#include <emscripten.h>

#include "platform/idle.h"
#include "platform/web/internal.h"

namespace {

constexpr double StepMilliseconds = 1;

bool WakePending = false;  // PlatformIdleWake since the last step ended

// Serves the devices; returns when the earliest of them falls due again.
double ServeDevices(double now) {
    double due = std::min({ServeTimer(now), ServeKeyRepeat(now), ServePointerButtons(now), ServeAudio(now)});
    ServePrinter();
    ServeSavedFiles();
    return std::min(due, ServeDisplay(now));
}

}  // namespace

void WebIdleStep(double until, bool wakeable) {
    double wakeAt = std::min(until, ServeDevices(WebNowMilliseconds()));
    if (!(wakeable && WakePending)) {
        // Even a step that is due at once yields, so the page stays alive
        // through loops that only poll.
        double now = WebNowMilliseconds();
        emscripten_sleep(wakeAt > now ? static_cast<unsigned>(std::ceil(wakeAt - now)) : 0);
        ServeDevices(WebNowMilliseconds());
    }
    WakePending = false;
}

void PlatformIdle() { WebIdleStep(WebNowMilliseconds() + StepMilliseconds, false); }

void PlatformIdleUntil(uint64_t deadlineMilliseconds) {
    bool frameWait = deadlineMilliseconds == NoIdleDeadline;
    WebIdleStep(frameWait ? INFINITY : static_cast<double>(deadlineMilliseconds), frameWait);
}

// The timer runs inside the idle steps, so its wake only has to keep the
// frame wait it ends from sleeping once more.
void PlatformIdleWake() { WakePending = true; }

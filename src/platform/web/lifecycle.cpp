// Program end: the devices are closed and the page says that the game has
// ended. A tab being closed needs no shutdown: saved files are in IndexedDB
// as soon as they are written.
#include <cstdio>
#include <cstdlib>
#include <emscripten.h>

#include "platform/audio.h"
#include "platform/display.h"
#include "platform/lifecycle.h"
#include "platform/timer.h"

namespace {
// clang-format off
EM_JS(void, ShowEnd, (int code), {
    if (Module.onGameEnd) Module.onGameEnd(code);
});
// clang-format on
}  // namespace

void PlatformExit(int code) {
    TimerDeviceStop();
    AudioDeviceClose();
    DisplayClose();
    std::fflush(stdout);
    ShowEnd(code);
    std::exit(code);
}

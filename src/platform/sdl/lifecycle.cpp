// Program end: every device is closed before the process ends, whatever
// path led here.
#include <cstdio>
#include <cstdlib>

#include "platform/audio.h"
#include "platform/common/journal_io.h"
#include "platform/display.h"
#include "platform/lifecycle.h"
#include "platform/sdl/internal.h"
#include "platform/timer.h"

bool StartSdlSubsystem(Uint32 flags) {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(flags) == 0) return true;
    SDL_Log("Cannot start SDL: %s", SDL_GetError());
    return false;
}

void PlatformExit(int code) {
    code = JournalFinish(code);
    TimerDeviceStop();
    AudioDeviceClose();
    DisplayClose();
    SDL_Quit();
    std::fflush(stdout);
    std::exit(code);
}

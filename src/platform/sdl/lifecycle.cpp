// Program end: every device is closed before the process ends, whatever
// path led here.
#include <cstdio>
#include <cstdlib>

#include "platform/audio.h"
#include "platform/journal/journal_io.h"
#include "platform/runtime/quit_request.h"
#include "platform/media/unseen_driver.h"
#include "platform/display.h"
#include "platform/lifecycle.h"
#include "platform/sdl/internal.h"
#include "platform/sdl/trace.h"
#include "platform/timer.h"

// Starts SDL's subsystems for the other SDL files and shuts the program down. StartSdlSubsystem
// undoes its own start when it refuses the driver, so a caller that gets false has nothing to
// quit. PlatformExit finishes the journal, then closes the devices, then ends SDL.
bool StartSdlSubsystem(Uint32 flags) {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(flags) != 0) {
        SDL_Log("Cannot start SDL: %s", SDL_GetError());
        return false;
    }
    bool video = flags == SDL_INIT_VIDEO;
    const char* driver = video ? SDL_GetCurrentVideoDriver() : SDL_GetCurrentAudioDriver();
    const char* setting = video ? "SDL_VIDEODRIVER" : "SDL_AUDIODRIVER";
    if (!FallbackDriverShowsNothing(driver, SDL_getenv(setting))) return true;
    SDL_Log("No %s could be opened; only SDL's \"%s\" driver, which %s nothing (choose it with %s=%s).",
            video ? "display" : "sound device", driver, video ? "shows" : "plays", setting, driver);
    SDL_QuitSubSystem(flags);
    return false;
}

void PlatformExit(int code) {
    code = JournalFinish(code);
    TimerDeviceStop();
    AudioDeviceClose();
    DisplayClose();
    // Comes after DisplayClose, which still destroys SDL objects.
    SDL_Quit();
    // Like JournalFinish, this takes the exit code and returns the one to use from here on.
    code = FinishSdlTrace(code);
    std::fflush(stdout);
    std::exit(code);
}

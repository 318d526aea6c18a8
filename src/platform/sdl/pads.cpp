// Game controllers through SDL's game controller interface: SDL's mapping
// database, SDL_GAMECONTROLLERCONFIG (read by SDL itself) and a
// gamecontrollerdb.txt in the game folder. Their events go to the pads of
// platform/pads, which turn them into keys.
#include <SDL.h>

#include <map>

#include "platform/pads/pad_input.h"
#include "platform/files.h"
#include "platform/sdl/internal.h"

// Keeps the open controllers and passes their events on to the pad code. A device-added event
// leads to Open, a removal to Close, and both keep Controllers in step with what the pad code was
// told. ServeSdlPadEvent casts SDL's button and axis numbers straight to PadButton and PadAxis, so
// the counts are checked here.
static_assert(SDL_CONTROLLER_BUTTON_TOUCHPAD + 1 == PadButtonCount, "pad buttons in SDL's order");
static_assert(SDL_CONTROLLER_AXIS_TRIGGERRIGHT + 1 == PadAxisCount, "pad axes in SDL's order");

namespace {

std::map<SDL_JoystickID, SDL_GameController*> Controllers;
bool Started = false;

void Open(int deviceIndex) {
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (controller == nullptr) return;
    SDL_Joystick* joystick = SDL_GameControllerGetJoystick(controller);
    // The device index is good only for opening; button, axis and removal events carry the
    // instance id, which is therefore the map's key.
    SDL_JoystickID id = SDL_JoystickInstanceID(joystick);
    if (Controllers.count(id) != 0) {
        SDL_GameControllerClose(controller);  // opened twice: SDL counts references
        return;
    }
    Controllers[id] = controller;
    char guid[33];
    SDL_JoystickGetGUIDString(SDL_JoystickGetGUID(joystick), guid, sizeof guid);
    const char* name = SDL_GameControllerName(controller);
    PadConnected(id, name != nullptr ? name : "", guid);
}

void Close(SDL_JoystickID id, uint64_t nowMilliseconds) {
    auto found = Controllers.find(id);
    if (found == Controllers.end()) return;
    PadDisconnected(id, nowMilliseconds);
    SDL_GameControllerClose(found->second);
    Controllers.erase(found);
}

}  // namespace

void StartSdlPads() {
    if (Started || !StartSdlSubsystem(SDL_INIT_GAMECONTROLLER)) return;
    Started = true;
    SDL_RWops* extra = SDL_RWFromFile(ResolveFileName("gamecontrollerdb.txt").c_str(), "rb");
    // The 1 makes SDL close the stream itself, even on failure. Without the file the pads start
    // all the same.
    if (extra != nullptr && SDL_GameControllerAddMappingsFromRW(extra, 1) < 0)
        SDL_Log("gamecontrollerdb.txt: %s", SDL_GetError());
    // Pads already plugged in arrive as device-added events.
}

void StopSdlPads() {
    // DisplayClose also calls this when the display failed to open before the pads were started.
    if (!Started) return;
    for (auto& entry : Controllers) {
        PadDisconnected(entry.first, BackendMicroseconds() / 1000);
        SDL_GameControllerClose(entry.second);
    }
    Controllers.clear();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    Started = false;
}

bool ServeSdlPadEvent(const SDL_Event& event, uint64_t now) {
    uint64_t ms = now / 1000;
    switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED: Open(event.cdevice.which); return true;
    case SDL_CONTROLLERDEVICEREMOVED: Close(event.cdevice.which, ms); return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        PadButtonChanged(event.cbutton.which, PadButton(event.cbutton.button), event.type == SDL_CONTROLLERBUTTONDOWN,
                         ms);
        return true;
    case SDL_CONTROLLERAXISMOTION:
        // Scales to about -1 to 1: 32767 gives 1.0, and -32768 falls just below -1.
        PadAxisMoved(event.caxis.which, PadAxis(event.caxis.axis), event.caxis.value / 32767.0, ms);
        return true;
    default: return false;
    }
}

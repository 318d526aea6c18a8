// The window's events: keys, the mouse, pads, closing, resizing.
#include "platform/journal/journal.h"
#include "platform/menu/player_menu.h"
#include "platform/pointer/pointer.h"
#include "platform/pointer/pointer_buttons.h"
#include "platform/runtime/quit_request.h"
#include "platform/sdl/internal.h"

namespace {

constexpr uint64_t PumpIntervalMicroseconds = 4000;
uint64_t NextPumpAt = 0;

// Window coordinates to driver units, whatever the window's size.
void MovePointer(int x, int y) {
    int width, height;
    SDL_GetWindowSize(DisplayWindow(), &width, &height);
    SDL_Rect area = LetterboxRect(width, height);
    if (area.w <= 0 || area.h <= 0) return;
    MoveDevicePointer((x - area.x) * 640 / area.w, (y - area.y) * 200 / area.h);
}

int ButtonIndex(uint8_t button) {
    switch (button) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
    }
}

bool IsAltEnter(const SDL_Keysym& key) {
    return (key.scancode == SDL_SCANCODE_RETURN || key.scancode == SDL_SCANCODE_KP_ENTER) && (key.mod & KMOD_ALT);
}

// The BIOS knows neither key, so the game never sees them.
bool IsScreenshotKey(const SDL_Keysym& key) {
    return key.scancode == SDL_SCANCODE_F12 || key.scancode == SDL_SCANCODE_PRINTSCREEN;
}

void HandleEvent(const SDL_Event& event, uint64_t now) {
    // A replay shows the pointer where the recorded game saw it.
    bool ownMouse = !JournalReplaying();
    switch (event.type) {
    case SDL_QUIT: PlayerMenuCloseRequested(); break;
    case SDL_KEYDOWN:
        if (IsAltEnter(event.key.keysym)) {
            if (!event.key.repeat) ToggleFullscreen();
        } else if (IsScreenshotKey(event.key.keysym)) {
            if (!event.key.repeat) TakePlayerScreenshot();
        } else {
            ServeSdlKey(event.key, now);
        }
        break;
    case SDL_KEYUP: ServeSdlKey(event.key, now); break;
    case SDL_MOUSEMOTION:
        if (ownMouse) MovePointer(event.motion.x, event.motion.y);
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (!ownMouse) break;
        MovePointer(event.button.x, event.button.y);
        PressPointerButton(ButtonIndex(event.button.button), now);
        break;
    case SDL_MOUSEBUTTONUP:
        if (!ownMouse) break;
        MovePointer(event.button.x, event.button.y);
        ReleasePointerButton(ButtonIndex(event.button.button), now);
        break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            ForcePresent();
        break;
    default: ServeSdlPadEvent(event, now); break;
    }
}

void PumpEvents(uint64_t now) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) HandleEvent(event, now);
    NextPumpAt = now + PumpIntervalMicroseconds;
}

}  // namespace

uint64_t ServeSdlEvents(uint64_t now) {
    // Reading the window's events costs system calls; every few milliseconds
    // is soon enough for steps that follow each other closely, and a long
    // sleep wakes for the window's events anyway.
    if (now >= NextPumpAt && DisplayIsOpen()) PumpEvents(now);
    return ReleaseHeldPointerButtons(now);
}

void ServeSdlEventsFrom(const SDL_Event& first, uint64_t now) {
    HandleEvent(first, now);
    PumpEvents(now);
}

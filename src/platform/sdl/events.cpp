// The window's events: keys, the mouse, pads, closing, resizing.
#include <algorithm>

#include "platform/common/journal.h"
#include "platform/common/pointer.h"
#include "platform/common/quit_request.h"
#include "platform/sdl/internal.h"

namespace {

constexpr uint64_t PumpIntervalMicroseconds = 4000;
// The game looks at the buttons once a frame (40 ms); a shorter click, as a
// touchpad tap can be, is held down this long so that it is not missed.
constexpr uint64_t MinimumPressMicroseconds = 60000;

uint64_t NextPumpAt = 0;
uint64_t PressedAt[3];
uint8_t HeldReleases = 0;  // buttons let go of, shown pressed until their minimum

uint16_t Clamp(int value, int limit) { return static_cast<uint16_t>(value < 0 ? 0 : value > limit ? limit : value); }

// Window coordinates to driver units, whatever the window's size.
void MovePointer(int x, int y) {
    int width, height;
    SDL_GetWindowSize(DisplayWindow(), &width, &height);
    SDL_Rect area = LetterboxRect(width, height);
    if (area.w <= 0 || area.h <= 0) return;
    DevicePointer.position.x = Clamp((x - area.x) * 640 / area.w, 639);
    DevicePointer.position.y = Clamp((y - area.y) * 200 / area.h, 199);
}

int ButtonIndex(uint8_t button) {
    switch (button) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
    }
}

void PressButton(uint8_t button, uint64_t now) {
    int index = ButtonIndex(button);
    if (index < 0) return;
    PressedAt[index] = now;
    HeldReleases &= static_cast<uint8_t>(~(1 << index));
    DevicePointer.position.buttons |= static_cast<uint8_t>(1 << index);
}

void ReleaseButton(uint8_t button, uint64_t now) {
    int index = ButtonIndex(button);
    if (index < 0) return;
    if (now - PressedAt[index] < MinimumPressMicroseconds) HeldReleases |= static_cast<uint8_t>(1 << index);
    else DevicePointer.position.buttons &= static_cast<uint8_t>(~(1 << index));
}

// Lets go of the held buttons whose minimum has passed; returns when the next
// one falls due (UINT64_MAX: none is held).
uint64_t ReleaseHeldButtons(uint64_t now) {
    uint64_t due = UINT64_MAX;
    for (int index = 0; index < 3; ++index) {
        uint8_t bit = static_cast<uint8_t>(1 << index);
        if (!(HeldReleases & bit)) continue;
        uint64_t at = PressedAt[index] + MinimumPressMicroseconds;
        if (now < at) {
            due = std::min(due, at);
        } else {
            HeldReleases &= static_cast<uint8_t>(~bit);
            DevicePointer.position.buttons &= static_cast<uint8_t>(~bit);
        }
    }
    return due;
}

bool IsAltEnter(const SDL_Keysym& key) {
    return (key.scancode == SDL_SCANCODE_RETURN || key.scancode == SDL_SCANCODE_KP_ENTER) && (key.mod & KMOD_ALT);
}

void HandleEvent(const SDL_Event& event, uint64_t now) {
    // A replay shows the pointer where the recorded game saw it.
    bool ownMouse = !JournalReplaying();
    switch (event.type) {
    case SDL_QUIT: RequestQuit(); break;
    case SDL_KEYDOWN:
        if (IsAltEnter(event.key.keysym)) {
            if (!event.key.repeat) ToggleFullscreen();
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
        PressButton(event.button.button, now);
        break;
    case SDL_MOUSEBUTTONUP:
        if (!ownMouse) break;
        MovePointer(event.button.x, event.button.y);
        ReleaseButton(event.button.button, now);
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
    return ReleaseHeldButtons(now);
}

void ServeSdlEventsFrom(const SDL_Event& first, uint64_t now) {
    HandleEvent(first, now);
    PumpEvents(now);
}

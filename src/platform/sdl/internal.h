// What the files of the SDL backend share among themselves.
#pragma once
#include <SDL.h>
#include <cstdint>

#include "platform/journal/backend.h"

// Starts an SDL subsystem; SDL's own signal handlers stay off, ours serve
// Ctrl+C and SIGTERM (platform/runtime/quit_request.h).
bool StartSdlSubsystem(Uint32 flags);

// clock.cpp: stops the game's clock while the player's menu holds the game.
void HoldSdlClock(bool held);
// audio.cpp: the device plays silence while the game is held.
void HoldSdlAudio(bool held);
// display.cpp: presents at once when the picture changed (the held game's steps).
void PresentIfChanged();

// Events (events.cpp). ServeSdlEvents reads the window's events when they are
// due (every few milliseconds) and returns when held mouse buttons must next
// be looked at (UINT64_MAX: none). ServeSdlEventsFrom handles an event that a
// wait returned and whatever else is queued.
uint64_t ServeSdlEvents(uint64_t now);
void ServeSdlEventsFrom(const SDL_Event& first, uint64_t now);

// Display (display.cpp): presents page 0 when it, the DAC or the pointer
// changed and the last present is at least a refresh ago; returns how long
// an idle step that wants to sleep until sleepUntil may sleep.
uint64_t ServeDisplay(uint64_t now, uint64_t sleepUntil);
void ForcePresent();  // the window was exposed or resized
void ToggleFullscreen();
bool DisplayIsOpen();
// The area of a width x height window that shows the screen: the largest 4:3
// one, or whole multiples of the screen for whole scaling.
SDL_Rect LetterboxRect(int width, int height);
SDL_Window* DisplayWindow();
// accelerated_drawing.cpp: false where an accelerated renderer would only
// draw in software (no graphics device, or an X server without direct
// rendering), told without loading OpenGL.
bool AcceleratedDrawingPossible(SDL_Window* window);

// keyboard.cpp: a key press or release at BackendMicroseconds time now.
void ServeSdlKey(const SDL_KeyboardEvent& event, uint64_t now);

// Pads (pads.cpp), started and stopped with the display. ServeSdlPadEvent
// hands a pad event to platform/pads/pad_input; false for other events.
void StartSdlPads();
void StopSdlPads();
bool ServeSdlPadEvent(const SDL_Event& event, uint64_t now);

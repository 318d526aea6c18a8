// What the files of the SDL backend share among themselves.
#pragma once
#include <SDL.h>
#include <cstdint>

// Starts an SDL subsystem; SDL's own signal handlers stay off, ours serve
// Ctrl+C and SIGTERM (platform/common/quit_request.h).
bool StartSdlSubsystem(Uint32 flags);

// Monotonic microseconds since the program started.
uint64_t SteadyMicroseconds();

// Display (display.cpp): presents page 0 when it, the DAC or the pointer
// changed and the last present is at least a refresh ago.
void PresentIfDue();
void ForcePresent();          // the window was exposed or resized
void ToggleFullscreen();
bool DisplayIsOpen();
// The 4:3 area of a width x height window that shows the screen.
SDL_Rect LetterboxRect(int width, int height);
SDL_Window* DisplayWindow();

void QueueSdlKey(const SDL_Keysym& key);  // keyboard.cpp
void ServeSdlQuit();                       // lifecycle.cpp

// The display device: the visible 320 x 200 page, the 256-entry DAC and the
// vertical retrace. Implemented by the SDL backend (a window) and the headless
// backend (memory only).
#pragma once
#include <cstdint>

constexpr int ScreenWidth = 320;
constexpr int ScreenHeight = 200;
constexpr int PageBytes = ScreenWidth * ScreenHeight;

// Graphics mode on/off. DisplayOpen shows the window (SDL) and returns false
// when no display can be had; DisplayClose is "back to text mode".
bool DisplayOpen();
void DisplayClose();

// Page 0: 64000 palette indices, row-major. Owned by the backend and valid for
// the whole run, also before DisplayOpen. The backend notices changes itself.
uint8_t* DisplayPixels();

// One DAC entry, components 0..63 (higher values are shown as 63).
void DisplaySetDacEntry(uint8_t index, uint8_t red, uint8_t green, uint8_t blue);
// The 768 bytes of the DAC as last written.
const uint8_t* DisplayDac();

// Returns at the start of the next display refresh (about 70 per second),
// never twice within one refresh.
void DisplayWaitRetrace();

// Page 0 and the DAC, which both backends keep in memory (display.h reads
// and writes them), and the picture a player sees.
#pragma once
#include <cstdint>

#include "platform/pointer/pointer.h"
#include "platform/display.h"

extern uint8_t ScreenPixels[PageBytes];
extern uint8_t ScreenDac[768];

// Writes the 320 x 200 colours of pixels shown through dac (6-bit
// components) as 0x00RRGGBB words, with pointer drawn over them unless it is
// null or hidden. Called by the display of both backends.
void ComposeScreen(const uint8_t* pixels, const uint8_t* dac, const PointerStatus* pointer, uint32_t* screen);

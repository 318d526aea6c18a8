// What a window or canvas shows now, so that a backend presents the screen
// only when page 0, the DAC or the pointer changed since.
#pragma once
#include <cstdint>

#include "platform/pointer/pointer.h"
#include "platform/display.h"

struct ShownScreen {
    uint8_t pixels[PageBytes];
    uint8_t dac[768];
    PointerStatus pointer;
    uint32_t menuVersion = 0;  // of the player's menu drawn over it
    bool stale = true;         // presented whatever changed (a new, exposed or resized window)
};

bool ScreenChangedSince(const ShownScreen& shown);

// Takes the screen as it is now as shown, and composes it as 0x00RRGGBB words
// with the player's menu over it.
void TakeScreen(ShownScreen* shown, uint32_t* composed);

// The pointer's buttons as the backends set them from their input events.
// The game looks at the buttons once a frame (40 ms); a shorter click, as a
// touchpad tap can be, is held down long enough that it is not missed.
#pragma once
#include <cstdint>

// index: 0 left, 1 right, 2 middle; times in microseconds of any one clock.
void PressPointerButton(int index, uint64_t now);
void ReleasePointerButton(int index, uint64_t now);

// Lets go of the held buttons whose minimum has passed; returns when the next
// one falls due (UINT64_MAX: none is held).
uint64_t ReleaseHeldPointerButtons(uint64_t now);

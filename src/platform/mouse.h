// The mouse device: position in driver units (0..639 across, 0..199 down),
// the buttons, and the pointer that the backend draws over the presented
// screen (never into page 0).
#pragma once
#include <cstdint>

struct MouseDeviceState {
    uint16_t x;       // 0..639
    uint16_t y;       // 0..199
    uint8_t buttons;  // bit 0 left, bit 1 right, bit 2 middle; set = pressed
};

MouseDeviceState MouseDeviceRead();

// Driver reset: pointer to the centre (320, 100), hidden.
void MouseDeviceReset();

// The pointer in the driver's two-mask form: 16 screen-mask words, then 16
// pointer-mask words, most significant bit leftmost. The hot spot is the pixel
// that the reported position refers to.
void MouseDeviceSetShape(const uint16_t masks[32], int hotX, int hotY);

// Whether the pointer is drawn (the visibility counting lives in input/mouse).
void MouseDeviceSetVisible(bool visible);

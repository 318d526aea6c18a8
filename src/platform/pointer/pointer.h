// The mouse device state that both backends share.
#pragma once
#include <cstdint>

#include "platform/mouse.h"

struct PointerStatus {
    MouseDeviceState position;  // written by the backend's input, read through mouse.h
    uint16_t masks[32];         // screen masks, then pointer masks, as MouseDeviceSetShape takes them
    int hotX, hotY;
    bool visible;
};

// The one mouse device of the program (mouse.h works on it).
extern PointerStatus DevicePointer;

// Puts the pointer at (x, y) in driver units, held inside the screen
// (0..639, 0..199): the backends' input may lie outside the picture.
void MoveDevicePointer(int x, int y);

// Back to the state at program start: centred, hidden, no button, a shape
// that shows nothing.
void ResetDevicePointer();

// True when both draw the same picture (buttons do not count).
bool SamePointerPicture(const PointerStatus& a, const PointerStatus& b);

// The mouse device on top of DevicePointer (MouseDeviceRead is journaled:
// journaled_input.cpp).
#include "platform/pointer/pointer.h"

#include <cstring>

namespace {

// Limits the value before it is narrowed, so -5 becomes 0 and does not wrap to 65531.
uint16_t Clamp(int value, int limit) { return static_cast<uint16_t>(value < 0 ? 0 : value > limit ? limit : value); }

PointerStatus StartState() {
    PointerStatus pointer{};
    pointer.position = {320, 100, 0};
    // Screen masks of all ones, with the pointer masks left at zero, make the shape that shows
    // nothing.
    for (int row = 0; row < 16; ++row) pointer.masks[row] = 0xFFFF;
    return pointer;
}

}  // namespace

PointerStatus DevicePointer = StartState();

void MoveDevicePointer(int x, int y) {
    DevicePointer.position.x = Clamp(x, 639);
    DevicePointer.position.y = Clamp(y, 199);
}

void ResetDevicePointer() { DevicePointer = StartState(); }

bool SamePointerPicture(const PointerStatus& a, const PointerStatus& b) {
    if (a.visible != b.visible) return false;
    // Two hidden pointers draw the same nothing, wherever they are.
    if (!a.visible) return true;
    // Two driver units across count as one place: x 320 and 321 both halve to 160, while 322 gives
    // 161.
    return a.position.x / 2 == b.position.x / 2 && a.position.y == b.position.y && a.hotX == b.hotX &&
           a.hotY == b.hotY && std::memcmp(a.masks, b.masks, sizeof a.masks) == 0;
}

// Unlike ResetDevicePointer, this keeps the shape, the hot spot and the buttons.
void MouseDeviceReset() {
    DevicePointer.position.x = 320;
    DevicePointer.position.y = 100;
    DevicePointer.visible = false;
}

void MouseDeviceSetShape(const uint16_t masks[32], int hotX, int hotY) {
    std::memcpy(DevicePointer.masks, masks, sizeof DevicePointer.masks);
    DevicePointer.hotX = hotX;
    DevicePointer.hotY = hotY;
}

void MouseDeviceSetVisible(bool visible) { DevicePointer.visible = visible; }

/*
 * Wraps the platform mouse device and keeps the visibility count here, passing the device only
 * shown or hidden. InitMouse leaves the pointer hidden, so one ShowPointer call is needed before
 * it appears.
 */
#include "input/mouse.h"

#include "platform/mouse.h"

// The arrow: 16 screen-mask rows, then 16 pointer-mask rows.
const uint16_t PointerShape[32] = {
    0xFFFF, 0x8FFF, 0x8FFF, 0x87FF, 0x83FF, 0x81FF, 0x80FF, 0x807F, 0x803F, 0x801F, 0x800F,
    0x801F, 0x807F, 0x887F, 0xDC3F, 0xFC3F, 0x0000, 0x0000, 0x2000, 0x3000, 0x3800, 0x3C00,
    0x3E00, 0x3F00, 0x3F80, 0x3FC0, 0x3FE0, 0x3E00, 0x3300, 0x2300, 0x0180, 0x0180,
};

// The driver's visibility level: -1 after a reset, never above 0.
static int Visibility = -1;

static void SetVisibility(int level) {
    Visibility = level;
    MouseDeviceSetVisible(Visibility == 0);
}

void InitMouse() {
    MouseDeviceReset();
    MouseDeviceSetShape(PointerShape, 1, 1);
    SetVisibility(-1);
}

void ShowPointer() {
    // Hides nest: two from level 0 give -2 and need two shows. Extra shows at 0 are ignored, so
    // they cannot outweigh a later hide.
    if (Visibility < 0) SetVisibility(Visibility + 1);
}

void HidePointer() { SetVisibility(Visibility - 1); }

uint16_t MouseX() { return MouseDeviceRead().x; }

uint16_t MouseY() { return MouseDeviceRead().y; }

bool ButtonsUp(uint8_t mask) { return (MouseDeviceRead().buttons & mask) == 0; }

int PointerVisibility() { return Visibility; }

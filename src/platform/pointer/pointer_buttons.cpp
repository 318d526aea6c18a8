/*
 * Stretches short clicks to at least 60 ms. A release that comes too early is only noted in
 * HeldReleases, and the button's bit in DevicePointer stays set until ReleaseHeldPointerButtons
 * finds the time passed, so that function has to be called again when the time it returned is
 * reached.
 */
#include "platform/pointer/pointer_buttons.h"

#include <algorithm>

#include "platform/pointer/pointer.h"

namespace {

constexpr uint64_t MinimumPressMicroseconds = 60000;

uint64_t PressedAt[3];
uint8_t HeldReleases = 0;  // buttons let go of, shown pressed until their minimum

uint8_t Bit(int index) { return static_cast<uint8_t>(1 << index); }

}  // namespace

void PressPointerButton(int index, uint64_t now) {
    if (index < 0 || index > 2) return;
    PressedAt[index] = now;
    // A new press cancels a release still held back, which would otherwise let go of the button
    // while it is down.
    HeldReleases &= static_cast<uint8_t>(~Bit(index));
    DevicePointer.position.buttons |= Bit(index);
}

void ReleasePointerButton(int index, uint64_t now) {
    if (index < 0 || index > 2) return;
    // Pressed at 100000 and released at 130000, a button shows as pressed until 160000.
    if (now - PressedAt[index] < MinimumPressMicroseconds)
        HeldReleases |= Bit(index);
    else
        DevicePointer.position.buttons &= static_cast<uint8_t>(~Bit(index));
}

uint64_t ReleaseHeldPointerButtons(uint64_t now) {
    uint64_t due = UINT64_MAX;
    for (int index = 0; index < 3; ++index) {
        if (!(HeldReleases & Bit(index))) continue;
        uint64_t at = PressedAt[index] + MinimumPressMicroseconds;
        if (now < at) {
            due = std::min(due, at);
        } else {
            HeldReleases &= static_cast<uint8_t>(~Bit(index));
            DevicePointer.position.buttons &= static_cast<uint8_t>(~Bit(index));
        }
    }
    return due;
}

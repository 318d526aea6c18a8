/*
 * Compares a stored copy of the last presented screen with the live one, and renews that copy
 * while composing the next picture from it.
 */
#include "platform/media/shown_screen.h"

#include <cstring>

#include "platform/media/screen.h"
#include "platform/menu/player_menu.h"

bool ScreenChangedSince(const ShownScreen& shown) {
    return shown.stale || std::memcmp(shown.pixels, ScreenPixels, sizeof ScreenPixels) != 0 ||
           std::memcmp(shown.dac, ScreenDac, sizeof ScreenDac) != 0 ||
           !SamePointerPicture(shown.pointer, DevicePointer) || shown.menuVersion != PlayerMenuPictureVersion();
}

void TakeScreen(ShownScreen* shown, uint32_t* composed) {
    std::memcpy(shown->pixels, ScreenPixels, sizeof ScreenPixels);
    std::memcpy(shown->dac, ScreenDac, sizeof ScreenDac);
    shown->pointer = DevicePointer;
    shown->stale = false;
    // Read before drawing: this call may expire a notice, so the stored version matches the
    // picture drawn below.
    shown->menuVersion = PlayerMenuPictureVersion();
    ComposeScreen(shown->pixels, shown->dac, &shown->pointer, composed);
    DrawPlayerMenu(composed, shown->dac);
}

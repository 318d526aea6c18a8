// What the player's menu costs a presented frame: composing the 320 x 200
// picture alone, with the menu's main page over it, and with a notice, in
// microseconds per frame (a frame of the window is 14.3 ms at 70 Hz).
#include <chrono>
#include <cstdio>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/keyboard/pc_keys.h"
#include "platform/media/screen.h"
#include "platform/menu/player_menu.h"
#include "platform/pointer/pointer.h"

namespace {

constexpr int Frames = 20000;

double MicrosecondsPerFrame(bool menu) {
    static uint32_t picture[PageBytes];
    auto start = std::chrono::steady_clock::now();
    for (int frame = 0; frame < Frames; ++frame) {
        ScreenPixels[frame % PageBytes] = uint8_t(frame);  // a picture that changes, as in play
        ComposeScreen(ScreenPixels, ScreenDac, &DevicePointer, picture);
        if (menu) DrawPlayerMenu(picture, ScreenDac);
    }
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() / Frames;
}

}  // namespace

int main() {
    HeadlessReset();
    for (int i = 0; i < 256; ++i) DisplaySetDacEntry(uint8_t(i), uint8_t(i / 4), uint8_t(i % 64), uint8_t(63 - i / 4));
    for (int i = 0; i < PageBytes; ++i) ScreenPixels[i] = uint8_t(i * 7);
    StartPlayerMenu();
    double bare = MicrosecondsPerFrame(false);
    double closed = MicrosecondsPerFrame(true);
    Keystroke f10{};
    KeystrokeForKey(KeyF10, KeyModifiers{}, &f10);
    HeadlessPushKey(f10);
    double open = MicrosecondsPerFrame(true);
    std::printf(
        "composing a frame: %.1f us; with the menu closed: %.1f us; with its main page open: %.1f us "
        "(+%.1f us, %.2f %% of a 70 Hz frame)\n",
        bare, closed, open, open - bare, 100 * (open - bare) / (1e6 / 70));
    return 0;
}

// The display as the page's canvas: page 0 through the DAC, with the pointer
// drawn over it. The page scales the 320 x 200 canvas to 4:3 with square-edged
// pixels and black bars. As in the window, a changed screen is presented once
// a refresh of the game at most, from the game's own wake-ups: a screen that
// stands still costs nothing, and a hidden tab draws nothing.
#include <cmath>
#include <emscripten.h>

#include "platform/media/screen.h"
#include "platform/media/shown_screen.h"
#include "platform/menu/player_menu.h"
#include "platform/display.h"
#include "platform/web/internal.h"

namespace {

constexpr double RefreshMilliseconds = 1000.0 / 70;

bool Open = false;
double NextPresentAt = 0;
ShownScreen Shown;
uint32_t Composed[PageBytes];

// Drawn through an offscreen canvas where the browser has one: its pictures
// go to the browser's compositor directly, where a drawing on the page's own
// canvas costs a frame of the page (style, layout, paint, commit) each.
// clang-format off
EM_JS(void, DrawCanvas, (const uint8_t* rgba), {
    if (!Module.screenContext) {
        const canvas = document.getElementById("screen");
        Module.screenContext = (canvas.transferControlToOffscreen ? canvas.transferControlToOffscreen() : canvas)
                                 .getContext("2d");
    }
    Module.screenContext.putImageData(new ImageData(new Uint8ClampedArray(HEAPU8.buffer, rgba, 320 * 200 * 4), 320, 200),
                                      0, 0);
    if (Module.onPresent) Module.onPresent(performance.now());
});
// clang-format on

EM_JS(bool, PageHidden, (), { return document.hidden; });

EM_JS(void, ShowCanvas, (bool shown), { document.body.classList.toggle("graphics", shown); });

// 0x00RRGGBB words to the canvas's R, G, B, A bytes, in place.
void ToRgba(uint32_t* rgba) {
    for (int i = 0; i < PageBytes; ++i) {
        uint32_t colour = rgba[i];
        rgba[i] = 0xFF000000u | (colour & 0xFF) << 16 | (colour & 0xFF00) | (colour >> 16 & 0xFF);
    }
}

void Present() {
    TakeScreen(&Shown, Composed);
    ToRgba(Composed);
    DrawCanvas(reinterpret_cast<const uint8_t*>(Composed));
}

}  // namespace

bool BackendDisplayOpen() {
    Open = true;
    Shown.stale = true;
    ShowCanvas(true);
    return true;
}

void DisplayClose() {
    if (!Open) return;
    Open = false;
    ShowCanvas(false);
}

// For the page's tests: the screen as the player sees it (page 0 through the
// DAC, the pointer drawn over it), 320 x 200 R, G, B, A bytes.
extern "C" EMSCRIPTEN_KEEPALIVE const uint8_t* KeldoranScreenRgba() {
    static uint32_t screen[PageBytes];
    ComposeScreen(ScreenPixels, ScreenDac, &DevicePointer, screen);
    DrawPlayerMenu(screen, ScreenDac);
    ToRgba(screen);
    return reinterpret_cast<const uint8_t*>(screen);
}

void PresentIfChanged() {
    if (Open && ScreenChangedSince(Shown)) Present();
}

double ServeDisplay(double now) {
    if (!Open || !ScreenChangedSince(Shown)) return INFINITY;
    if (now < NextPresentAt) return NextPresentAt;
    // What a hidden tab did not show stays changed, so it is shown on return.
    if (PageHidden()) return INFINITY;
    NextPresentAt = now + RefreshMilliseconds;
    Present();
    return INFINITY;
}

void BackendDisplaySettingsChanged() { Shown.stale = true; }

bool BackendShowsWindow() { return false; }

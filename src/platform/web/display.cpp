// The display as the page's canvas: page 0 through the DAC, with the pointer
// drawn over it. The page scales the 320 x 200 canvas to 4:3 with square-edged
// pixels and black bars. A changed screen is presented on the browser's next
// refresh (an animation frame), which costs the game no wake-up and stops in
// a hidden tab; a screen that stands still asks for no refresh at all, so
// that the browser composes nothing.
#include <emscripten.h>
#include <emscripten/html5.h>

#include "platform/media/screen.h"
#include "platform/media/shown_screen.h"
#include "platform/menu/player_menu.h"
#include "platform/display.h"
#include "platform/web/internal.h"

namespace {

bool Open = false;
bool FrameAsked = false;
ShownScreen Shown;
uint32_t Composed[PageBytes];

// clang-format off
EM_JS(void, DrawCanvas, (const uint8_t* rgba), {
    const canvas = document.getElementById("screen");
    const context = canvas.getContext("2d");
    context.putImageData(new ImageData(new Uint8ClampedArray(HEAPU8.buffer, rgba, 320 * 200 * 4), 320, 200), 0, 0);
    if (Module.onPresent) Module.onPresent(performance.now());
});
// clang-format on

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

EM_BOOL OnRefresh(double, void*) {
    FrameAsked = false;
    if (Open && ScreenChangedSince(Shown)) Present();
    return false;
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

void PresentOnRefreshIfChanged() {
    if (FrameAsked || !Open || !ScreenChangedSince(Shown)) return;
    FrameAsked = true;
    emscripten_request_animation_frame(OnRefresh, nullptr);
}

void BackendDisplaySettingsChanged() { Shown.stale = true; }

bool BackendShowsWindow() { return false; }

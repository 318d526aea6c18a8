// The page's events: keys anywhere on the page, the mouse over the canvas,
// the loss of the focus.
#include <emscripten.h>
#include <emscripten/html5.h>
#include <limits>

#include "platform/pointer/pointer.h"
#include "platform/pointer/pointer_buttons.h"
#include "platform/web/internal.h"

namespace {

constexpr const char* Canvas = "#screen";

uint64_t InputEvents = 0;

uint64_t NowMicroseconds() { return static_cast<uint64_t>(WebNowMilliseconds() * 1000); }

// The pointer over the canvas in driver units, whatever size the page gives
// the canvas; also for a release outside it.
// clang-format off
EM_JS(void, ReadPointerOnCanvas, (double clientX, double clientY, int* x, int* y), {
    const area = document.getElementById("screen").getBoundingClientRect();
    HEAP32[x >> 2] = area.width > 0 ? Math.floor((clientX - area.left) * 640 / area.width) : 320;
    HEAP32[y >> 2] = area.height > 0 ? Math.floor((clientY - area.top) * 200 / area.height) : 100;
});
// clang-format on

void MovePointer(const EmscriptenMouseEvent& event) {
    int x, y;
    ReadPointerOnCanvas(event.clientX, event.clientY, &x, &y);
    MoveDevicePointer(x, y);
}

// The browser numbers the buttons left, middle, right; the driver left, right, middle.
int ButtonIndex(unsigned short button) {
    switch (button) {
    case 0: return 0;
    case 1: return 2;
    case 2: return 1;
    default: return -1;
    }
}

EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* event, void*) {
    // Browser shortcuts (Ctrl+R, Cmd+W, ...) stay the browser's.
    if (event->metaKey || !WebIsGameKey(event->code)) return false;
    ++InputEvents;
    if (type == EMSCRIPTEN_EVENT_KEYUP)
        WebKeyUp(event->code);
    else if (!event->repeat)
        WebKeyDown(event->code, event->shiftKey, event->ctrlKey, event->altKey);
    // Taken by the game, so the page does not scroll or act on it.
    return true;
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* event, void*) {
    MovePointer(*event);
    ++InputEvents;
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) PressPointerButton(ButtonIndex(event->button), NowMicroseconds());
    if (type == EMSCRIPTEN_EVENT_MOUSEUP) ReleasePointerButton(ButtonIndex(event->button), NowMicroseconds());
    return type != EMSCRIPTEN_EVENT_MOUSEMOVE;
}

EM_BOOL OnBlur(int, const EmscriptenFocusEvent*, void*) {
    WebKeysLost();
    return false;
}

}  // namespace

void StartInput() {
    const char* window = EMSCRIPTEN_EVENT_TARGET_WINDOW;
    emscripten_set_keydown_callback(window, nullptr, true, OnKey);
    emscripten_set_keyup_callback(window, nullptr, true, OnKey);
    emscripten_set_blur_callback(window, nullptr, true, OnBlur);
    emscripten_set_mousemove_callback(Canvas, nullptr, true, OnMouse);
    emscripten_set_mousedown_callback(Canvas, nullptr, true, OnMouse);
    // Released outside the canvas counts too, or the button would stay down.
    emscripten_set_mouseup_callback(window, nullptr, true, OnMouse);
}

uint64_t WebInputEvents() { return InputEvents; }

double ServePointerButtons(double now) {
    uint64_t due = ReleaseHeldPointerButtons(static_cast<uint64_t>(now * 1000));
    return due == UINT64_MAX ? std::numeric_limits<double>::infinity() : static_cast<double>(due) / 1000;
}

// Game pads through the browser's Gamepad API, and the page's touch d-pad,
// fire and start buttons as one more pad: both feed the pads of platform/pads, whose button tables turn
// them into keys as in the window. Pads with the standard mapping only (the
// browser knows the rest no better than by their numbers).
#include <array>
#include <cmath>
#include <emscripten.h>
#include <string>

#include "platform/keyboard/key_queue.h"
#include "platform/pads/pad_input.h"
#include "platform/key_table.h"
#include "platform/web/internal.h"

namespace {

constexpr int MostPads = 4;
constexpr int TouchPad = MostPads;  // the id of the page's touch controls

// The standard mapping's buttons 0..16 in the pad layer's names.
constexpr PadButton StandardButtons[] =
    {
        PadA,      PadB,       PadX,         PadY,          PadLeftShoulder, PadRightShoulder,
        PadMisc1,  PadMisc1,  // the triggers, read as axes below
        PadBack,   PadStart,   PadLeftStick, PadRightStick, PadDpUp,         PadDpDown,
        PadDpLeft, PadDpRight, PadGuide,
};
constexpr int ButtonCount = sizeof StandardButtons / sizeof StandardButtons[0];
constexpr int LeftTrigger = 6, RightTrigger = 7;

struct PadState {
    bool connected = false;
    std::array<bool, ButtonCount> buttons{};
    std::array<double, PadAxisCount> axes{};
};

std::array<PadState, MostPads + 1> Pads;

// Writes pad index's state into buttons (1 or 0 each) and axes (the four
// stick axes and the two triggers); its name at name. False when there is no
// such pad with the standard mapping.
// clang-format off
EM_JS(bool, ReadGamepad, (int index, int* buttons, double* axes, char* name, int nameSize), {
    const pads = navigator.getGamepads ? navigator.getGamepads() : [];
    const pad = pads && pads[index];
    if (!pad || !pad.connected || pad.mapping !== "standard") return false;
    for (let i = 0; i < 17; ++i) HEAP32[(buttons >> 2) + i] = pad.buttons[i] && pad.buttons[i].pressed ? 1 : 0;
    for (let i = 0; i < 4; ++i) HEAPF64[(axes >> 3) + i] = Number(pad.axes[i]) || 0;
    HEAPF64[(axes >> 3) + 4] = pad.buttons[6] ? Number(pad.buttons[6].value) || 0 : 0;
    HEAPF64[(axes >> 3) + 5] = pad.buttons[7] ? Number(pad.buttons[7].value) || 0 : 0;
    stringToUTF8(String(pad.id), name, nameSize);
    if (Module.onPadUsed && pad.buttons.some((button) => button.pressed)) Module.onPadUsed();
    return true;
});
// clang-format on

// The browser polls the pads for every page that listens for them, but
// tells of a pad only once it is used (a gamepadconnected event): the game
// looks at the pads from then on, until the last one is gone.
// clang-format off
EM_JS(bool, PadsShown, (), {
    if (Module.padsShown === undefined) {
        Module.padsShown = 0;
        addEventListener("gamepadconnected", () => { ++Module.padsShown; });
        addEventListener("gamepaddisconnected", () => { Module.padsShown = Math.max(0, Module.padsShown - 1); });
    }
    return Module.padsShown > 0;
});
// clang-format on

// Hands the differences between the pad's last state and now to the pad layer.
bool Update(int id, bool connected, const std::string& name, const PadState& now, uint64_t ms) {
    PadState& last = Pads[id];
    if (!connected) {
        if (!last.connected) return false;
        PadDisconnected(id, ms);
        last = PadState{};
        return true;
    }
    bool changed = !last.connected;
    if (!last.connected) PadConnected(id, name, "");
    last.connected = true;
    for (int b = 0; b < ButtonCount; ++b) {
        if (b == LeftTrigger || b == RightTrigger || last.buttons[b] == now.buttons[b]) continue;
        PadButtonChanged(id, StandardButtons[b], now.buttons[b], ms);
        changed = true;
    }
    for (int a = 0; a < PadAxisCount; ++a) {
        if (last.axes[a] == now.axes[a]) continue;
        PadAxisMoved(id, PadAxis(a), now.axes[a], ms);
        changed = true;
    }
    last.buttons = now.buttons;
    last.axes = now.axes;
    return changed;
}

// The touch controls connect as a pad when first touched, so that they take
// no player's place on a desktop. A tap shorter than a poll still counts:
// Tapped holds the presses until the next poll has seen them.
PadState TouchState;
std::array<bool, ButtonCount> Tapped{};
bool Touched = false;

}  // namespace

bool ServePads(double now) {
    // The browser updates the pads once a frame; each look costs a call into the page.
    constexpr double PollMilliseconds = 8;
    static double nextPoll = 0;
    if (now < nextPoll) return false;
    nextPoll = now + PollMilliseconds;
    uint64_t ms = static_cast<uint64_t>(now);
    bool changed = false;
    bool look = PadsShown();  // or one still connected, whose going is still to be seen
    for (int index = 0; index < MostPads && !look; ++index) look = Pads[index].connected;
    for (int index = 0; index < MostPads && look; ++index) {
        int buttons[ButtonCount];
        double axes[PadAxisCount];
        char name[128] = "";
        PadState state;
        bool connected = ReadGamepad(index, buttons, axes, name, sizeof name);
        if (connected) {
            for (int b = 0; b < ButtonCount; ++b) state.buttons[b] = buttons[b] != 0;
            for (int a = 0; a < PadAxisCount; ++a) state.axes[a] = std::isfinite(axes[a]) ? axes[a] : 0;
        }
        changed = Update(index, connected, name, state, ms) || changed;
    }
    PadState touch = TouchState;
    for (int b = 0; b < ButtonCount; ++b) touch.buttons[b] = touch.buttons[b] || Tapped[b];
    Tapped = {};
    return Update(TouchPad, Touched, "Touch controls", touch, ms) || changed;
}

// The page's touch d-pad and fire button: button is the standard mapping's
// number (0 fire, 12..15 up, down, left, right).
extern "C" EMSCRIPTEN_KEEPALIVE void KeldoranTouchButton(int button, int pressed) {
    if (button < 0 || button >= ButtonCount || button == LeftTrigger || button == RightTrigger) return;
    TouchState.buttons[button] = pressed != 0;
    if (pressed) Tapped[button] = true;
    Touched = true;
}

// The page's fire button of another player (a second player on one touch
// screen): that player's fire key, once.
extern "C" EMSCRIPTEN_KEEPALIVE void KeldoranTouchFire(int player) {
    if (player < 1 || player > KeyTablePlayers) return;
    KeyQueuePush(PlayKeystroke(player, ActionFire));
    WebNoteInput();
}

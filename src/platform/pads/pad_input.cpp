// Pads, places and the keys a pad holds.
#include "platform/pads/pad_input.h"

#include <vector>

#include "platform/settings/settings.h"
#include "platform/keyboard/pc_keys.h"
#include "platform/keyboard/typematic.h"
#include "platform/pads.h"

namespace {

struct Pad {
    int id;
    std::string name, guid;
    int player;  // 0: none
    bool buttons[PadButtonCount] = {};
    double axes[PadAxisCount] = {};
    bool holding[PadButtonCount] = {};  // the input is active and holds held[]
    HeldKey held[PadButtonCount] = {};
    bool usedUp[PadButtonCount] = {};  // pressed for the name picker or Back+Start: nothing more until let go
    int picked = -1;                   // the name picker's letter at the end of the name; -1 none
    bool backHeld = false;
    bool backUsed = false;  // Start came while Back was held, or the pad went away: Back does nothing
};

struct Place {
    bool used = false;  // a pad has had this place
    std::string name, guid;
    bool taken = false;  // by a connected pad
};

std::vector<Pad> Pads;
Place Places[KeyTablePlayers];
bool Playing = false;
bool EnteringName = false;

// The name picker's letters, in the order the d-pad steps through them.
constexpr char PickerLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 ";
constexpr int PickerLetterCount = sizeof PickerLetters - 1;
bool MenuOpen = false;

PadBinding MenuKey(PcKey key) { return {PadBinding::Key, {key, KeyModifiers{}}, ActionUp}; }

PadBinding MenuBinding(int button) {
    switch (button) {
    case PadDpUp: return MenuKey(KeyUp);
    case PadDpDown: return MenuKey(KeyDown);
    case PadDpLeft: return MenuKey(KeyLeft);
    case PadDpRight: return MenuKey(KeyRight);
    case PadA: return MenuKey(KeyEnter);
    case PadB:
    case PadBack: return MenuKey(KeyEsc);
    case PadStart:
    case PadGuide: return MenuKey(KeyF10);
    default: return PadBinding{};
    }
}

Pad* FindPad(int id) {
    for (Pad& pad : Pads)
        if (pad.id == id) return &pad;
    return nullptr;
}

bool Pinned(int place, const std::string& name, const std::string& guid) {
    const std::string& pin = CurrentSettings().padPins[place];
    return !pin.empty() && (pin == name || pin == guid);
}

bool PinnedElsewhere(int place) { return !CurrentSettings().padPins[place].empty(); }

// The place a connecting pad gets, as a player number; 0 for none.
int ChoosePlace(const std::string& name, const std::string& guid) {
    for (int p = 0; p < KeyTablePlayers; ++p)
        if (!Places[p].taken && Pinned(p, name, guid)) return p + 1;
    for (int p = 0; p < KeyTablePlayers; ++p)
        if (!Places[p].taken && Places[p].used && Places[p].name == name && Places[p].guid == guid) return p + 1;
    for (bool reuse : {false, true})
        for (int p = 0; p < KeyTablePlayers; ++p)
            if (!Places[p].taken && Places[p].used == reuse && !PinnedElsewhere(p)) return p + 1;
    return 0;
}

// The d-pad directions also come from the left stick beyond the dead zone.
bool Active(const Pad& pad, int button) {
    double zone = CurrentSettings().stickDeadZone;
    switch (button) {
    case PadDpUp: return pad.buttons[button] || pad.axes[PadLeftY] < -zone;
    case PadDpDown: return pad.buttons[button] || pad.axes[PadLeftY] > zone;
    case PadDpLeft: return pad.buttons[button] || pad.axes[PadLeftX] < -zone;
    case PadDpRight: return pad.buttons[button] || pad.axes[PadLeftX] > zone;
    default: return pad.buttons[button];
    }
}

const PadBinding* Table(const Pad& pad) {
    const Settings& settings = CurrentSettings();
    if (Playing) return settings.padInPlay;
    return pad.buttons[PadRightShoulder] ? settings.padOutsidePlayShifted : settings.padOutsidePlay;
}

bool KeyOf(const Pad& pad, int button, HeldKey* key) {
    const Settings& settings = CurrentSettings();
    const PadBinding binding = MenuOpen ? MenuBinding(button) : Table(pad)[button];
    switch (binding.kind) {
    case PadBinding::Key: *key = binding.key; return true;
    case PadBinding::PlayerKey: *key = settings.playKeys[pad.player - 1][binding.action]; return true;
    case PadBinding::Quit: *key = settings.quitKey; return true;
    case PadBinding::None: return false;
    }
    return false;
}

void Type(PcKey key, bool shift, uint64_t now) {
    KeyModifiers modifiers;
    modifiers.shift = shift;
    TypematicKeyDown(key, modifiers, now);
    TypematicKeyUp(key, now);
}

void TypeLetter(char letter, uint64_t now) {
    PcKey key;
    KeyModifiers modifiers;
    std::string error;
    if (PcKeyForName(std::string(1, letter), &key, &modifiers, &error)) Type(key, modifiers.shift, now);
}

// The name picker, for players without a keyboard: up and down step the last
// letter of the name (typed as Backspace and the new letter, so the name on
// screen shows it), right or A keeps it and starts the next, left erases
// one, B ends the name. Nothing repeats.
void Pick(Pad& pad, int button, uint64_t now) {
    switch (button) {
    case PadDpUp:
    case PadDpDown:
        if (pad.picked >= 0) Type(KeyBackspace, false, now);
        if (pad.picked < 0)
            pad.picked = button == PadDpUp ? 0 : PickerLetterCount - 1;
        else
            pad.picked = (pad.picked + (button == PadDpUp ? 1 : PickerLetterCount - 1)) % PickerLetterCount;
        TypeLetter(PickerLetters[pad.picked], now);
        break;
    case PadDpRight:
    case PadA: pad.picked = -1; break;
    case PadDpLeft:
        pad.picked = -1;
        Type(KeyBackspace, false, now);
        break;
    case PadB:
        pad.picked = -1;
        Type(KeyEnter, false, now);
        break;
    default: break;
    }
}

// Back held, then Start: the player's menu, for pads without a Guide
// button. So Back acts when it is let go, and only when it made no pair.
void ServeBack(Pad& pad, bool active, uint64_t now) {
    HeldKey key;
    if (active && !pad.backHeld) {
        pad.backHeld = true;
        pad.backUsed = false;
    } else if (!active && pad.backHeld) {
        pad.backHeld = false;
        if (pad.backUsed || EnteringName || !KeyOf(pad, PadBack, &key)) return;
        TypematicKeyDown(key.key, key.modifiers, now);
        TypematicKeyUp(key.key, now);
    }
}

// Presses and releases the keys of the inputs that changed.
void Update(Pad& pad, uint64_t now) {
    if (pad.player == 0) return;
    for (int button = 0; button < PadButtonCount; ++button) {
        bool active = Active(pad, button);
        if (!active) pad.usedUp[button] = false;
        bool pressed = active && !pad.holding[button] && !pad.usedUp[button];
        if (button == PadBack) {
            ServeBack(pad, active, now);
        } else if (pressed && button == PadStart && pad.backHeld) {
            pad.usedUp[button] = pad.backUsed = true;
            Type(KeyF10, false, now);
        } else if (pressed && EnteringName) {
            pad.usedUp[button] = true;
            Pick(pad, button, now);
        } else if (pressed) {
            if (KeyOf(pad, button, &pad.held[button])) {
                pad.holding[button] = true;
                TypematicKeyDown(pad.held[button].key, pad.held[button].modifiers, now);
            }
        } else if (!active && pad.holding[button]) {
            pad.holding[button] = false;
            TypematicKeyUp(pad.held[button].key, now);
        }
    }
}

}  // namespace

void PadConnected(int id, const std::string& name, const std::string& guid) {
    if (FindPad(id) != nullptr) return;
    Pad pad;
    pad.id = id;
    pad.name = name;
    pad.guid = guid;
    pad.player = ChoosePlace(name, guid);
    if (pad.player != 0) Places[pad.player - 1] = {true, name, guid, true};
    Pads.push_back(pad);
}

void PadDisconnected(int id, uint64_t nowMilliseconds) {
    Pad* pad = FindPad(id);
    if (pad == nullptr) return;
    for (bool& button : pad->buttons) button = false;
    for (double& axis : pad->axes) axis = 0;
    pad->backUsed = true;
    Update(*pad, nowMilliseconds);
    if (pad->player != 0) Places[pad->player - 1].taken = false;
    Pads.erase(Pads.begin() + (pad - Pads.data()));
}

void PadButtonChanged(int id, PadButton button, bool pressed, uint64_t nowMilliseconds) {
    Pad* pad = FindPad(id);
    if (pad == nullptr || button >= PadButtonCount) return;
    pad->buttons[button] = pressed;
    Update(*pad, nowMilliseconds);
}

void PadAxisMoved(int id, PadAxis axis, double value, uint64_t nowMilliseconds) {
    Pad* pad = FindPad(id);
    if (pad == nullptr || axis >= PadAxisCount) return;
    pad->axes[axis] = value;
    Update(*pad, nowMilliseconds);
}

int PadPlayer(int id) {
    const Pad* pad = FindPad(id);
    return pad != nullptr ? pad->player : 0;
}

void PadsSetPlay(bool playing) { Playing = playing; }

void PadsSetNameEntry(bool entering) {
    EnteringName = entering;
    for (Pad& pad : Pads) pad.picked = -1;
}

bool PadsInPlay() { return Playing; }

void PadsSetMenu(bool open) { MenuOpen = open; }

std::string PadNameOfPlayer(int player) {
    for (const Pad& pad : Pads)
        if (pad.player == player) return pad.name;
    return "";
}

void PadsReset() {
    Pads.clear();
    for (Place& place : Places) place = Place{};
    Playing = false;
    EnteringName = false;
    MenuOpen = false;
}
